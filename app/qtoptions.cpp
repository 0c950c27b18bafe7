/*
 * Walks the argument list in steps of whole options, so that a value in the next argument is never
 * taken for an option itself. qtOptionAt tells how many arguments an option spans, and both public
 * functions move on by that span, one dropping what it covers and the other reading the platform
 * from it. Both pass over the program name and stop looking at "--".
 */
#include "app/qtoptions.h"

#include <algorithm>
#include <array>

namespace {

// Qt's options that take a value.
constexpr std::array<const char *, 13> valueOptions{
    "platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
    "style",       "stylesheet",         "name"};
// Qt's options that stand alone.
constexpr std::array<const char *, 5> flagOptions{"reverse", "nograb", "dograb", "sync",
                                                  "widgetcount"};

template <std::size_t count>
bool isOneOf(const QByteArray &name, const std::array<const char *, count> &names)
{
    return std::any_of(names.begin(), names.end(),
                       [&name](const char *candidate) { return name == candidate; });
}

// The option's name without its dashes and value; empty for anything but an option.
QByteArray optionName(const QByteArray &argument)
{
    if (!argument.startsWith('-') || argument == "-" || argument == "--")
        return {};
    QByteArray name = argument.mid(argument.startsWith("--") ? 2 : 1);
    if (const qsizetype equals = name.indexOf('='); equals >= 0)
        name.truncate(equals);
    return name;
}

// The value of a Qt option that takes one, and how many arguments the option spans.
struct QtOption
{
    qsizetype span = 0; // 0: not one of Qt's options
    QByteArray name;
    QByteArray value;
};

QtOption qtOptionAt(const QByteArrayList &arguments, qsizetype index)
{
    const QByteArray &argument = arguments[index];
    const QByteArray name = optionName(argument);
    if (name.isEmpty())
        return {};
    // A flag with a value, such as "-reverse=1", is not Qt's: it gets span 0 and stays in the
    // list.
    if (isOneOf(name, flagOptions) && !argument.contains('='))
        return {1, name, {}};
    if (!isOneOf(name, valueOptions))
        return {};
    if (const qsizetype equals = argument.indexOf('='); equals >= 0)
        return {1, name, argument.mid(equals + 1)};
    // The next argument is the value whatever it looks like, even "--".
    if (index + 1 < arguments.size())
        return {2, name, arguments[index + 1]};
    return {1, name, {}};
}

} // namespace

QByteArrayList withoutQtOptions(const QByteArrayList &arguments)
{
    QByteArrayList kept;
    for (qsizetype i = 0; i < arguments.size();) {
        // For "prog -style fusion data -- -sync" this keeps "prog data -- -sync": from "--" on,
        // the rest is copied unread.
        if (i == 0 || arguments[i] == "--") {
            kept.append(arguments.mid(i, i == 0 ? 1 : arguments.size() - i));
            i = i == 0 ? 1 : arguments.size();
            continue;
        }
        const qsizetype span = qtOptionAt(arguments, i).span;
        if (span == 0)
            kept.append(arguments[i]);
        // Span 0 must still move on by one, or the loop would never end.
        i += std::max<qsizetype>(span, 1);
    }
    return kept;
}

QByteArray platformOption(const QByteArrayList &arguments)
{
    QByteArray platform;
    for (qsizetype i = 1; i < arguments.size() && arguments[i] != "--";) {
        const QtOption option = qtOptionAt(arguments, i);
        // A later -platform replaces an earlier one, even with an empty value.
        if (option.name == "platform" && option.span > 0)
            platform = option.value;
        i += std::max<qsizetype>(option.span, 1);
    }
    return platform;
}
