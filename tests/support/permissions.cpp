/*
 * Lets a test meet stricter file access than its process would normally have: constructors change
 * the thread's capabilities or the umask, and destructors put the saved values back.
 */
#include "tests/support/permissions.h"

#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace brvtest {

namespace {

bool capabilities(__user_cap_data_struct data[2], bool set)
{
    // Version 3 of the interface splits the capability bits over two structs, so data must hold
    // two elements; pid 0 means the calling thread.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(set ? SYS_capset : SYS_capget, &header, data) == 0;
}

} // namespace

PermissionsHonoured::PermissionsHonoured()
{
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    const unsigned overriding = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH);
    if (!(data[0].effective & overriding))
        return;
    m_effective[0] = data[0].effective;
    m_effective[1] = data[1].effective;
    // The permitted set keeps both bits, which is what lets the destructor raise them again.
    data[0].effective &= ~overriding;
    m_dropped = capabilities(data, true);
}

PermissionsHonoured::~PermissionsHonoured()
{
    if (!m_dropped)
        return;
    __user_cap_data_struct data[2] = {};
    if (!capabilities(data, false))
        return;
    data[0].effective = m_effective[0];
    data[1].effective = m_effective[1];
    capabilities(data, true);
}

UmaskSet::UmaskSet(unsigned mask) : m_saved(::umask(mask)) {}

UmaskSet::~UmaskSet() { ::umask(m_saved); }

} // namespace brvtest
