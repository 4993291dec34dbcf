#pragma once

#include <QJsonObject>
#include <QString>

namespace vqd {

// The descriptive records a preset file carries beside the image: who made
// the tool ("ozy"), whose file it is ("client") and what it holds
// ("data_info"). Only the model name and the brand code are checked on
// reading; everything else is carried from a loaded file into the next saved one.
struct PresetRecords
{
    // Checked on reading. The brand code must be the same in every build that
    // reads these files, so it never changes.
    static const char* const ModelName;
    static const char* const BrandCode;

    QJsonObject developer;
    QJsonObject client;
    QJsonObject info;

    static PresetRecords defaults();
    // The file's records, key by key: every known key takes the file's value as
    // a string (the three numeric info keys as integers); a missing key gives an
    // empty string or 0. Keys we do not know are dropped.
    static PresetRecords fromFile(const QJsonObject& developer, const QJsonObject& client,
                                  const QJsonObject& info);
};

} // namespace vqd
