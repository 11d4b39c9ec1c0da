#pragma once
// The XML wrapper's failure: a document operation that did not succeed (a file that cannot be written,
// a node used after it was emptied, a tree made inconsistent). The settings file's routines catch it.

#include <stdexcept>
#include <string>

class tvXmlError : public std::runtime_error {
public:
    explicit tvXmlError(const std::string& what) : std::runtime_error(what) {}
};
