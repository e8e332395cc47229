#pragma once

#include "ndi_lib.h"

#include <string>

namespace zuk {

// One NDI source as the service keeps it: the source's NDI name and URL.
class NdiSource
{
public:
    NdiSource(const std::string& name = std::string(), const std::string& url = std::string());
    explicit NdiSource(const NDIlib_source_t& source);
    NdiSource(const NdiSource&) = default;
    NdiSource& operator=(const NdiSource&) = default;
    virtual ~NdiSource();

    const std::string& name() const { return m_name; }
    const std::string& url() const { return m_url; }
    void setName(const std::string& name);
    void setUrl(const std::string& url);

    std::string toString() const;

private:
    std::string m_name;
    std::string m_url;
};

} // namespace zuk
