#pragma once

#include <QByteArrayList>

// The arguments without the options that Qt's application object reads itself (-platform
// NAME, -style NAME, -display NAME, -session ID, -reverse and the others, with one dash or two,
// a value in the next argument or after "="). The program name stays first; "--" ends the
// options.
QByteArrayList withoutQtOptions(const QByteArrayList &arguments);

// The platform that a -platform option among the arguments names; empty when none does.
QByteArray platformOption(const QByteArrayList &arguments);
