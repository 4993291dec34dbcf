/*
 * Defines the model name and brand code the reader checks, and builds the three JSON records a
 * preset file carries. defaults gives the records a fresh file is written with. fromFile copies a
 * loaded file's records key by key, using fixed key lists. The key arrays decide which keys are
 * kept, and for the company records they also decide which position in a nine-value array goes to
 * which key.
 */
#include "PresetRecords.h"

namespace vqd {

const char* const PresetRecords::ModelName = "VQD-R260";
// The reader compares this with the client record's company_brand. A file with any other value is
// rejected as the wrong model.
const char* const PresetRecords::BrandCode = "1726";

namespace {
// The order matters. company pairs values[i] with key i, so every array passed to it lists brand,
// English briefing, Chinese briefing, contacts, name and so on, in this order.
const char* const s_companyKeys[] = {"company_brand",    "company_briefing_en", "company_briefing_zh",
                                     "company_contacts", "company_name",        "company_qq",
                                     "company_tel",      "company_web",         "company_weixin"};
// All sixteen keys are read and written as strings, data_encryption_bool included.
const char* const s_infoStringKeys[] = {
    "data_android_version", "data_car_brand",    "data_car_type",    "data_eff_briefing",
    "data_encryption_bool", "data_group_name",   "data_ios_version", "data_json_version",
    "data_machine_type",    "data_mcu_version",  "data_pc_version",  "data_upload_time",
    "data_user_info",       "data_user_mailbox", "data_user_name",   "data_user_tel"};
// The three keys kept as integers.
const char* const s_infoNumberKeys[] = {"data_encryption_byte", "data_group_num", "data_head_data"};

// The array parameter is only a pointer, so the caller must supply at least nine values.
QJsonObject company(const QString values[9])
{
    QJsonObject o;
    for (int i = 0; i < 9; ++i)
        o.insert(QLatin1String(s_companyKeys[i]), values[i]);
    return o;
}

QJsonObject companyFromFile(const QJsonObject& file)
{
    QJsonObject o;
    for (const char* key : s_companyKeys)
        o.insert(QLatin1String(key), file.value(QLatin1String(key)).toString());
    return o;
}
} // namespace

PresetRecords PresetRecords::defaults()
{
    PresetRecords r;
    // The identity of this build's maker: written into every file, never checked.
    const QString developer[9] = {QStringLiteral("NV"),
                                  QStringLiteral("Norvale car audio signal processors"),
                                  QStringLiteral("Norvale 车载音频处理器"),
                                  QStringLiteral("Norvale"),
                                  QStringLiteral("Norvale"),
                                  QStringLiteral("QQ"),
                                  QStringLiteral("020-XXXXXXXX"),
                                  QStringLiteral("www.norvale.example"),
                                  QStringLiteral("WEIXIN")};
    r.developer = company(developer);
    // The client record starts with BrandCode, so a file saved from the defaults passes the
    // reader's brand check. Both briefings and the contacts stay empty.
    const QString client[9] = {QLatin1String(BrandCode),
                               QString(),
                               QString(),
                               QString(),
                               QStringLiteral("NV"),
                               QStringLiteral("QQ"),
                               QStringLiteral("020-XXXXXXXX"),
                               QStringLiteral("www.norvale.example"),
                               QStringLiteral("WEIXIN")};
    r.client = company(client);

    // Every string key is first set to empty, so all sixteen are present even where the lines
    // below set no value.
    for (const char* key : s_infoStringKeys)
        r.info.insert(QLatin1String(key), QString());
    // data_encryption_bool is a string key, so it is stored as the string "0". The numeric keys
    // below are stored as integers.
    r.info.insert(QStringLiteral("data_encryption_bool"), QStringLiteral("0"));
    r.info.insert(QStringLiteral("data_encryption_byte"), 0);
    r.info.insert(QStringLiteral("data_group_name"), QStringLiteral("Share"));
    r.info.insert(QStringLiteral("data_group_num"), 0);
    r.info.insert(QStringLiteral("data_head_data"), 94);
    // The model name goes into data_machine_type, so the defaults pass the reader's model check.
    r.info.insert(QStringLiteral("data_machine_type"), QLatin1String(ModelName));
    r.info.insert(QStringLiteral("data_mcu_version"), QStringLiteral("MPNV-DV1.00"));
    r.info.insert(QStringLiteral("data_pc_version"), QStringLiteral("PPNV-DV2.00"));
    r.info.insert(QStringLiteral("data_user_info"), QStringLiteral("PC"));
    r.info.insert(QStringLiteral("data_user_name"), QStringLiteral("NV"));
    r.info.insert(QStringLiteral("data_user_tel"), QStringLiteral("020-XXXXXXXX"));
    return r;
}

PresetRecords PresetRecords::fromFile(const QJsonObject& developer, const QJsonObject& client,
                                      const QJsonObject& info)
{
    PresetRecords r;
    r.developer = companyFromFile(developer);
    r.client = companyFromFile(client);
    // Keys outside the lists are dropped. A string key that holds a number becomes an empty
    // string.
    for (const char* key : s_infoStringKeys)
        r.info.insert(QLatin1String(key), info.value(QLatin1String(key)).toString());
    for (const char* key : s_infoNumberKeys)
        r.info.insert(QLatin1String(key), info.value(QLatin1String(key)).toInt());
    return r;
}

} // namespace vqd
