/*
 * Prints a freshly initialised parameter image as hex: the system record and group 0, each over
 * its layout size. The bytes are read while an ImageLock holds the image.
 */
#include "Command.h"
#include "ExitCodes.h"
#include "ParameterImage.h"

namespace {
int runImage(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // Only the exact argument list `--hex` is accepted; any other list, including an empty one, is
    // a usage error.
    if (args != QStringList{QStringLiteral("--hex")}) {
        err << "usage: vqd-tool image --hex\n";
        return exitcode::Usage;
    }
    vqd::ParameterImage image;
    image.initialise();
    const vqd::ImageLock lock(image);
    const auto bytes = [](const quint8* p, int n) {
        return QByteArray(reinterpret_cast<const char*>(p), n).toHex();
    };
    out << "system: " << bytes(image.systemBytes(lock), vqd::layout::SystemSize) << '\n';
    out << "group0: " << bytes(image.groupBytes(lock, 0), vqd::layout::GroupSize) << '\n';
    return exitcode::Ok;
}

const CommandRegistration reg({"image", "--hex",
                               "Print the factory image (system record and group 0) as hex.", &runImage});
} // namespace
