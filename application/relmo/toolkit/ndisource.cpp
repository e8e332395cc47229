/*
 * Keeps a source's name and URL as its own strings and leaves the text form to zuk::toString.
 */
#include "ndisource.h"

#include "nditext.h"

namespace zuk {

NdiSource::NdiSource(const std::string& name, const std::string& url)
    : m_name(name)
    , m_url(url)
{
}

// Null becomes empty, since building std::string from null is undefined.
NdiSource::NdiSource(const NDIlib_source_t& source)
    : m_name(source.p_ndi_name ? source.p_ndi_name : "")
    , m_url(source.p_url_address ? source.p_url_address : "")
{
}

NdiSource::~NdiSource() = default;

void NdiSource::setName(const std::string& name)
{
    if (name != m_name)
        m_name = name;
}

void NdiSource::setUrl(const std::string& url)
{
    if (url != m_url)
        m_url = url;
}

std::string NdiSource::toString() const
{
    // Qualified because the member toString hides the namespace function.
    return zuk::toString(*this);
}

} // namespace zuk
