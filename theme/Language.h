#pragma once

#include <QLocale>
#include <QObject>
#include <QTranslator>

namespace vqd {

// The interface language: 1 English, 2 Chinese (the source language, no
// translator), 3 Japanese. One object per process holds the translator and
// the current code; the code is kept under "Lang" in the "Setting" store.
class Language : public QObject
{
    Q_OBJECT
public:
    enum Code
    {
        English = 1,
        Chinese = 2,
        Japanese = 3
    };

    explicit Language(QObject* parent = nullptr);
    ~Language() override;

    static Language& instance();

    int code() const { return m_code; }
    bool isChinese() const { return m_code == Chinese; }

    // Reads "Lang" (0 or missing: choose from `system`) and installs the
    // matching translator without announcing it; start-up calls this once.
    void load(const QLocale& system = QLocale::system());
    // Switches to `code`, saves it and emits LanguageChaned(). False (and no
    // change) for an unknown code or a translation that cannot be loaded.
    bool setLanguage(int code);

    static int storedCode();
    static void storeCode(int code);
    static int codeForLocale(const QLocale& locale);
    static QString translationFile(int code); // empty for Chinese

signals:
    void LanguageChaned();

private:
    bool install(int code);

    QTranslator m_translator;
    bool m_installed = false;
    // Qt's own texts (the file dialog's columns, the standard buttons) in the
    // same language, from the system's Qt translations.
    QTranslator m_qtTranslator;
    bool m_qtInstalled = false;
    int m_code = Chinese;
};

} // namespace vqd
