/*
 * Keeps one interface-language state per process: it reads and writes the language code in a
 * QSettings store, maps a locale to a code, and swaps the application translator and Qt's own
 * translator to match. load() runs at start-up without a signal, setLanguage() switches later and
 * announces it; both go through install(), which changes nothing when the new translation file
 * cannot be loaded.
 */
#include "Language.h"

#include <QLibraryInfo>

#include <QCoreApplication>
#include <QSettings>

// Registers the language resources at most once; kept outside the namespace, where Q_INIT_RESOURCE
// has to be called.
static void initLanguageResources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(vqd_language);
}

namespace vqd {

namespace {
QSettings settingStore()
{
    return QSettings(QStringLiteral("NV VQD-R260"), QStringLiteral("Setting"));
}
} // namespace

Language::Language(QObject* parent) : QObject(parent)
{
    initLanguageResources();
}

Language::~Language()
{
    // The process-wide object outlives the application object.
    if (m_installed && QCoreApplication::instance())
        QCoreApplication::removeTranslator(&m_translator);
}

Language& Language::instance()
{
    static Language s_language;
    return s_language;
}

int Language::storedCode()
{
    return settingStore().value(QStringLiteral("Lang"), 0).toInt();
}

void Language::storeCode(int code)
{
    auto store = settingStore();
    store.setValue(QStringLiteral("Lang"), code);
}

int Language::codeForLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
        return Chinese;
    case QLocale::Japanese:
        return Japanese;
    default:
        return English;
    }
}

QString Language::translationFile(int code)
{
    switch (code) {
    case English:
        return QStringLiteral(":/Language/QT_English.qm");
    case Japanese:
        return QStringLiteral(":/Language/QT_Japanese.qm");
    default:
        return {};
    }
}

void Language::load(const QLocale& system)
{
    int code = storedCode();
    // 0, a missing key or any value outside 1..3 falls back to the system locale; if that
    // translation fails, Chinese is installed, which needs no file.
    if (code < English || code > Japanese)
        code = codeForLocale(system);
    if (!install(code))
        install(Chinese);
}

bool Language::setLanguage(int code)
{
    if (code < English || code > Japanese)
        return false;
    // The code is saved and announced only after its translator is in place.
    if (!install(code))
        return false;
    storeCode(code);
    emit LanguageChaned();
    return true;
}

bool Language::install(int code)
{
    const QString file = translationFile(code);
    QTranslator next;
    // The file is test-loaded into a temporary translator first, so a failing load returns before
    // the installed translator is removed.
    if (!file.isEmpty() && !next.load(file))
        return false;
    if (m_installed) {
        QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }
    if (!file.isEmpty()) {
        m_translator.load(file);
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    if (m_qtInstalled) {
        QCoreApplication::removeTranslator(&m_qtTranslator);
        m_qtInstalled = false;
    }
    // Qt's texts are English already; a missing translation leaves them so.
    const char* qtName = code == Chinese ? "qtbase_zh_CN" : code == Japanese ? "qtbase_ja" : nullptr;
    // English gets no Qt translator, and a Chinese or Japanese one missing from Qt's translations
    // path only leaves m_qtInstalled false; install still succeeds.
    if (qtName &&
        m_qtTranslator.load(QLatin1String(qtName), QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qtTranslator);
    m_code = code;
    return true;
}

} // namespace vqd
