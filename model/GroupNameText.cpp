#include "GroupNameText.h"

#include <QTextCodec>

namespace vqd {
namespace groupname {

namespace {
QTextCodec* gbk()
{
    static QTextCodec* codec = QTextCodec::codecForName("GBK");
    return codec;
}
} // namespace

int gbkSize(const QString& text)
{
    return gbk()->fromUnicode(text).size();
}

QString cutToBytes(const QString& text, int maxBytes)
{
    QString cut = text;
    while (!cut.isEmpty() && gbkSize(cut) > maxBytes) {
        // A surrogate pair is one character; it goes as a whole.
        const int last = cut.size() - 1;
        cut.chop(last > 0 && cut.at(last).isLowSurrogate() && cut.at(last - 1).isHighSurrogate() ? 2 : 1);
    }
    return cut;
}

} // namespace groupname
} // namespace vqd
