#pragma once

#include <QByteArray>

#include <initializer_list>

// Request frames written out from the processor's frame layout, for tests
// that compare what the simulated processor takes: three sync bytes, start
// byte, kind, device address 1, group, class, id, data id, two zero bytes,
// little-endian payload length, payload, the XOR of everything from the kind
// to the end of the payload, end byte. Deliberately not the tool's own codec.
inline QByteArray wireFrame(int kind, int group, int cls, int id, int dataId, const QByteArray& payload)
{
    QByteArray f = QByteArray::fromHex("7c7c7cee");
    f += char(kind);
    f += char(0x01);
    f += char(group);
    f += char(cls);
    f += char(id);
    f += char(dataId);
    f += QByteArray(2, '\0');
    f += char(payload.size() & 0xFF);
    f += char(payload.size() >> 8);
    f += payload;
    char check = 0;
    for (int i = 4; i < f.size(); ++i)
        check = char(check ^ f[i]);
    f += check;
    f += char(0xAA);
    return f;
}

// A record's bytes as written.
inline QByteArray wireBytes(std::initializer_list<int> bytes)
{
    QByteArray r;
    for (int b : bytes)
        r += char(b);
    return r;
}
