// The one reader of the arguments of varulo-host's commands. An argument
// that is an option's name is that option; one that begins with "--" and
// names no option is refused; any other is an operand, handed to the
// command in order.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/commands.h"

// Why an argument is refused, for the user; empty when it is taken.
using TRefusal = std::string;
using TTakeFn = std::function<TRefusal(const std::string& text)>;

struct TOption {
    enum class TValue {
        None,    // a switch: take is given ""
        Next,    // the next argument, whatever it is
        Joined,  // the rest of the same argument, after the name ("--override=...")
    };
    std::string_view name;
    TValue value;
    TTakeFn take;
};

// Hands every argument to its option or to `operand`; the first refusal,
// or empty when every argument was taken.
TRefusal ReadArguments(const HostArgs& args, const std::vector<TOption>& options,
                       const TTakeFn& operand);

// Takes the first operand into `into` and refuses any further one, and an
// empty one; with dashes false, one that begins with '-' too.
TTakeFn OneOperand(std::string& into, bool dashes = true);

// Keeps the value in `field`, the last one given.
TTakeFn StoreIn(std::optional<std::string>& field);

// "unexpected argument X": an operand that the command has no place for.
TRefusal Unexpected(const std::string& operand);
