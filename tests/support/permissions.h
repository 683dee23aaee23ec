#pragma once

namespace brvtest {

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
