#pragma once

// The base of every error the system raises: an exception that carries a message text.
// Handlers that report errors show message(); nothing is logged.

#include <QByteArray>
#include <QString>

#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message)
        : m_message(std::move(message))
        , m_utf8(m_message.toUtf8())
    {
    }

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Declares an error class derived from `Base` that keeps the base's message constructor.
#define WZORNIK_DECLARE_EXCEPTION(Name, Base)                                                      \
    class Name : public Base                                                                       \
    {                                                                                              \
    public:                                                                                        \
        using Base::Base;                                                                          \
    };
