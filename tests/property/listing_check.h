// The Windows directory search over one capture file, against a reference
// model of the listing; shared by the listing property test and its fuzz target.
#ifndef TESTS_PROPERTY_LISTING_CHECK_H
#define TESTS_PROPERTY_LISTING_CHECK_H

#include <string>
#include <vector>

// Runs find_windows_dir with these bytes as the capture file; returns every
// property broken, empty when the search kept them all.
std::vector<std::string> check_listing(const std::string &bytes);

#endif
