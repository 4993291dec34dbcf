#pragma once

#include <QCoreApplication>
#include <QString>

namespace vqd {

class OutputConfiguration;
class ParameterImage;

// The left/right link and the output map lock of each processor the tool has
// tuned, by serial number, with the speaker roles they were made for. The
// processor keeps neither, so without this every reconnect and restart would
// quietly unlink the sides and later edits would reach one side only.
//
// Kept in the settings store under a group of its own; a processor with
// nothing linked and nothing locked has no entry.
class OutputLinkStore
{
    Q_DECLARE_TR_FUNCTIONS(OutputLinkStore)
public:
    enum class Restore
    {
        Nothing,  // nothing kept for this serial number: the configuration is left as it is
        Restored, // the links and the lock are back
        Refused,  // kept for other roles: left as it is, and the user must be told
    };

    static const char* const SettingsOrganisation;
    static const char* const SettingsApplication;
    static const char* const Group;

    // Keeps what `configuration` holds now for `serial`, with the roles of `image`.
    static void remember(const QString& serial, const ParameterImage& image,
                         const OutputConfiguration& configuration);
    // Puts back what was kept for `serial` when the roles of `image` are the
    // ones it was kept with.
    static Restore restore(const QString& serial, const ParameterImage& image,
                           OutputConfiguration& configuration);
    // What the user is told after Refused.
    static QString refusedMessage();
    // Every processor's entry (a fresh tool).
    static void forgetAll();
};

} // namespace vqd
