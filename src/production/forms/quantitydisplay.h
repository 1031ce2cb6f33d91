#pragma once
// Quantities in the production lists are sums and differences of decimal amounts; a difference
// such as 72.4 - 80 carries the binary rest of its parts into the last shown digits
// ("-7.59999999999999"). The lists show them to six decimals with trailing zeros dropped, which
// no real quantity needs more of; the stored figures stay as computed.
class TDataSet;

inline constexpr const char* kQuantityFormat = "0.######";

// Gives every float field of `ds` that format.
void ShowQuantitiesRounded(TDataSet* ds);
