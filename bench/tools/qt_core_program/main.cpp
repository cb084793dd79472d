// The yardstick of the tool start benchmark: the least a program written on Qt's strings does,
// loading Qt Core and printing its argument as a QString, as a tool prints a tag.

#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    const QString text = QString::fromLocal8Bit(argv[argc - 1]);
    std::printf("%s\n", qPrintable(text));
    return 0;
}
