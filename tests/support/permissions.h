#pragma once
#include <QFile>
#include <QString>

namespace brvtest {

// The mode bits of a file as QFile reads them, without the "User" flags (what those say
// depends on who runs the test).
inline QFile::Permissions modeBits(const QString &file)
{
    return QFile::permissions(file) & ~QFile::Permissions(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

// Sets the umask while it lives.
class UmaskSet
{
public:
    explicit UmaskSet(unsigned mask);
    ~UmaskSet();
    UmaskSet(const UmaskSet &) = delete;
    UmaskSet &operator=(const UmaskSet &) = delete;

private:
    unsigned m_saved;
};

// While it lives, the permission bits of files and folders hold for this thread even when
// the tests run as root: the capabilities that override them are taken out of the effective
// set, and put back by the destructor. A test can then meet a read-only file or folder the
// way a user does.
class PermissionsHonoured
{
public:
    PermissionsHonoured();
    ~PermissionsHonoured();
    PermissionsHonoured(const PermissionsHonoured &) = delete;
    PermissionsHonoured &operator=(const PermissionsHonoured &) = delete;

private:
    bool m_dropped = false;
    unsigned m_effective[2] = {0, 0};
};

} // namespace brvtest
