#pragma once

#include <QByteArray>
#include <QObject>

namespace vqd {

class OutputSelection;
class ParameterImage;
struct PendingOperations;

// Whether the processor's data is locked with the user's password, as the
// pages and the encryption button ask it. The state belongs to the data: it is
// read again from the twelve outputs' lock markers whenever the pages are
// refreshed from the processor, and the password's six characters are taken
// from output 0 at the same time so an unlock can be checked against them.
class DataLock : public QObject
{
    Q_OBJECT
public:
    static constexpr int PasswordLength = 6;

    explicit DataLock(ParameterImage& image, QObject* parent = nullptr);

    bool isLocked() const { return m_locked; }
    // True when `password` is the one the data was locked with (case-sensitive).
    bool matches(const QByteArray& password) const;
    // Six letters or digits, as the lock dialog accepts them.
    static bool isValidPassword(const QByteArray& password);

    // Locks the data with `password`: every output's lock marker set, the
    // password into output 0. Change detection sends the records.
    void lock(const QByteArray& password);
    // Unlocks when `password` matches (the password stays in the image);
    // false and nothing changed otherwise.
    bool unlock(const QByteArray& password);
    // The way out for a forgotten password: every output of the current
    // program back to the defaults of its role (which unlocks it), the EQ
    // page's links and delay groups reset, and, while connected, the twelve
    // outputs sent as one transfer.
    void clearData(OutputSelection& selection, PendingOperations& pending, bool connected);

    // Re-reads the lock markers and the password from the image; emits
    // lockedChanged() when the state changed.
    void refreshFromImage();

signals:
    void lockedChanged(bool locked);

private:
    void setLocked(bool locked);

    ParameterImage& m_image;
    bool m_locked = false;
    QByteArray m_password;
};

} // namespace vqd
