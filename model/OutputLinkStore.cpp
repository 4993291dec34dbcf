/*
 * Remembers, per processor serial number, the link groups, the left/right link flag and the map
 * lock in QSettings, together with the output roles they were made for. remember writes the entry,
 * or deletes it when the state equals the cleared default. restore hands the entry to
 * OutputConfiguration::restoreLinkState only when the stored roles equal the image's current
 * roles. A malformed entry is deleted, and so is one whose roles differ, which yields Refused.
 */
#include "OutputLinkStore.h"

#include "OutputConfiguration.h"
#include "ParameterImage.h"

#include <QSettings>
#include <QStringList>

#include <array>

namespace vqd {

const char* const OutputLinkStore::SettingsOrganisation = "NV VQD-R260";
const char* const OutputLinkStore::SettingsApplication = "Setting";
const char* const OutputLinkStore::Group = "OutputLinks";

namespace {

using Codes = std::array<int, layout::OutputCount>;

QSettings store()
{
    // A fresh QSettings is built on every call, but with the same organisation and application
    // names, so all calls share one store.
    return QSettings(QString::fromLatin1(OutputLinkStore::SettingsOrganisation),
                     QString::fromLatin1(OutputLinkStore::SettingsApplication));
}

// A serial number may hold any byte: encoded, a '/' in it cannot open a group of its own.
QString entry(const QString& serial)
{
    // For example, serial "A/B" becomes the key OutputLinks/A%2FB.
    return QLatin1String(OutputLinkStore::Group) + QLatin1Char('/') +
           QString::fromLatin1(serial.toLatin1().toPercentEncoding());
}

// A processor without a serial number cannot be told from another.
bool known(const QString& serial)
{
    // A serial made only of whitespace counts as unknown too.
    return !serial.trimmed().isEmpty();
}

Codes rolesOf(const ParameterImage& image)
{
    // Raw role bytes, not normalised, so a stored layout and the current one compare byte for
    // byte.
    Codes roles{};
    const SystemRecord system = image.system();
    for (int c = 0; c < layout::OutputCount; ++c)
        roles[size_t(c)] = system.role(c);
    return roles;
}

QString text(const Codes& codes)
{
    // Twelve numbers joined by single spaces, for example "0 1 2 3 4 5 6 7 8 9 10 11".
    QStringList items;
    for (int code : codes)
        items << QString::number(code);
    return items.join(QLatin1Char(' '));
}

bool read(const QString& text, int limit, Codes* codes)
{
    // Needs exactly twelve integers, each in [0, limit): roles take limit 256 (a byte), groups
    // take 12 (an output index). On failure `codes` may be partly written; callers then discard
    // it.
    const QStringList items = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (items.size() != layout::OutputCount)
        return false;
    for (int c = 0; c < layout::OutputCount; ++c) {
        bool ok = false;
        const int code = items[c].toInt(&ok);
        if (!ok || code < 0 || code >= limit)
            return false;
        (*codes)[size_t(c)] = code;
    }
    return true;
}

bool nothingToKeep(const OutputConfiguration::LinkState& state)
{
    // The state equals what clear() produces: every output in the group of its own index, with
    // both flags off.
    for (int c = 0; c < layout::OutputCount; ++c)
        if (state.groups[size_t(c)] != c)
            return false;
    return !state.leftRightLinked && !state.mapLocked;
}

} // namespace

void OutputLinkStore::remember(const QString& serial, const ParameterImage& image,
                               const OutputConfiguration& configuration)
{
    if (!known(serial))
        return;
    const OutputConfiguration::LinkState state = configuration.linkState();
    QSettings settings = store();
    const QString key = entry(serial);
    // The default state is not kept; any older entry for this processor is removed instead.
    if (nothingToKeep(state)) {
        settings.remove(key);
        return;
    }
    // The roles go with the links so restore can tell whether the speakers are still the same.
    settings.setValue(key + QLatin1String("/Roles"), text(rolesOf(image)));
    settings.setValue(key + QLatin1String("/Groups"), text(state.groups));
    settings.setValue(key + QLatin1String("/LeftRight"), state.leftRightLinked);
    settings.setValue(key + QLatin1String("/MapLocked"), state.mapLocked);
}

OutputLinkStore::Restore OutputLinkStore::restore(const QString& serial, const ParameterImage& image,
                                                  OutputConfiguration& configuration)
{
    if (!known(serial))
        return Restore::Nothing;
    QSettings settings = store();
    const QString key = entry(serial);
    // No stored roles means remember never wrote an entry, or it was removed.
    if (!settings.contains(key + QLatin1String("/Roles")))
        return Restore::Nothing;

    Codes roles{};
    OutputConfiguration::LinkState state;
    // An entry the tool did not write (another version, a hand edit) is dropped, not half read.
    if (!read(settings.value(key + QLatin1String("/Roles")).toString(), 256, &roles) ||
        !read(settings.value(key + QLatin1String("/Groups")).toString(), layout::OutputCount,
              &state.groups)) {
        settings.remove(key);
        return Restore::Nothing;
    }
    if (roles != rolesOf(image)) {
        // Links made for other speakers would join outputs that no longer belong
        // together. Dropped, so the user is told once, not on every connect.
        settings.remove(key);
        return Restore::Refused;
    }
    // A missing value reads as false.
    state.leftRightLinked = settings.value(key + QLatin1String("/LeftRight")).toBool();
    state.mapLocked = settings.value(key + QLatin1String("/MapLocked")).toBool();
    configuration.restoreLinkState(state);
    return Restore::Restored;
}

QString OutputLinkStore::refusedMessage()
{
    return tr("由于输出配置已改变，此处理器的左右联调和输出配置锁定无法恢复。");
}

void OutputLinkStore::forgetAll()
{
    // Removes the whole group, so every processor's entry goes at once.
    store().remove(QLatin1String(Group));
}

} // namespace vqd
