#pragma once

// A file written whole or not at all: the new content goes to a temporary file beside the
// target, in the same folder and so on the same file system, and only once it is checked does a
// rename put it in the target's place. Until then the old file stays as it was, byte for byte;
// a failure, or an object destroyed without Commit, leaves no temporary file behind.

#include <QString>

class SaveThroughTemporary
{
public:
    // Reserves the temporary file beside `target`. A target that is a symbolic link is written
    // where it points. Check Ready before writing.
    explicit SaveThroughTemporary(const QString &target);
    ~SaveThroughTemporary();
    SaveThroughTemporary(const SaveThroughTemporary &) = delete;
    SaveThroughTemporary &operator=(const SaveThroughTemporary &) = delete;

    // False when there is no place for the file: the folder is missing or not writable, or the
    // target is a folder or a device; Error says why.
    bool Ready() const { return !m_temporary.isEmpty(); }
    // Where the writer puts the new content; empty unless Ready.
    const QString &TemporaryPath() const { return m_temporary; }
    const QString &Target() const { return m_target; }

    // Flushes the temporary file to the disk and renames it over the target, with the target's
    // permissions where it existed. False, with Error, when either fails; the temporary file is
    // then gone and the old file untouched.
    bool Commit();
    // Removes the temporary file; the target is never touched.
    void Discard();

    // Why the last step failed, in the user's language.
    const QString &Error() const { return m_error; }

private:
    QString m_target;
    QString m_temporary;
    QString m_error;
};
