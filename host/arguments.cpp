// The one reader of the arguments of varulo-host's commands.
#include "host/arguments.h"

namespace {

// Each argument is looked up among the options by name and handed to the take function of the one
// that matches, or else to the operand function. The first refusal ends the reading, and what was
// taken before it stays stored.
const TOption* OptionOf(const std::vector<TOption>& options, std::string_view arg) {
    for (const TOption& o : options) {
        if (o.value == TOption::TValue::Joined ? arg.starts_with(o.name) : arg == o.name)
            return &o;
    }
    return nullptr;
}

}  // namespace

TRefusal ReadArguments(const HostArgs& args, const std::vector<TOption>& options,
                       const TTakeFn& operand) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const TOption* o = OptionOf(options, arg);
        TRefusal why;
        if (!o && arg.starts_with("--")) return "unknown option " + arg;
        if (!o) {
            why = operand(arg);
        } else if (o->value == TOption::TValue::None) {
            why = o->take("");
        } else if (o->value == TOption::TValue::Joined) {
            why = o->take(arg.substr(o->name.size()));
        } else if (++i == args.size()) {
            return arg + " needs a value";
        } else {
            // The test above has already moved i on to the value, so a value that looks like an
            // option is taken all the same.
            why = o->take(args[i]);
        }
        if (!why.empty()) return why;
    }
    return "";
}

TTakeFn OneOperand(std::string& into, bool dashes) {
    return [&into, dashes](const std::string& operand) -> TRefusal {
        // An empty into means that none has come yet; an empty operand stored there would let a
        // second one in.
        if (!into.empty() || operand.empty() || (!dashes && operand[0] == '-'))
            return Unexpected(operand);
        into = operand;
        return "";
    };
}

TTakeFn StoreIn(std::optional<std::string>& field) {
    return [&field](const std::string& value) -> TRefusal {
        field = value;
        return "";
    };
}

TRefusal Unexpected(const std::string& operand) { return "unexpected argument " + operand; }
