// SPDX-License-Identifier: MIT
// The one interface through which a stage hands what it makes to the next, item by item.
#pragma once

#include <string_view>

// Takes the items a stage yields, in order: body lines from a formatter, bytes from a writer.
// A sink that cannot keep an item keeps the failure to itself; the stage goes on.
template <class Item>
class Sink {
public:
    virtual ~Sink() = default;
    virtual void put(const Item& item) = 0;
};

// Output bytes, in order: a piece of a reply or of framed text.
using ByteSink = Sink<std::string_view>;
