#pragma once

// Lengths are 32-bit signed: a document, and an item's content, is shorter than 2 GiB. Every
// path that takes bytes into an item refuses more before anything is replaced.

#include <QtGlobal>

#include <limits>

class ContentLimit
{
public:
    // The longest document or content an item takes, in bytes.
    static qint64 maxLength() { return s_maxLength; }

    // Lowers the limit while it lives, so that tests reach the refusals with small documents
    // instead of gigabytes.
    class Lowered
    {
    public:
        explicit Lowered(qint64 maxLength)
            : m_saved(s_maxLength)
        {
            s_maxLength = maxLength;
        }
        ~Lowered() { s_maxLength = m_saved; }
        Lowered(const Lowered &) = delete;
        Lowered &operator=(const Lowered &) = delete;

    private:
        qint64 m_saved;
    };

private:
    static inline qint64 s_maxLength = std::numeric_limits<qint32>::max();
};
