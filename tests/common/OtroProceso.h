#pragma once
// A company's SQLite file as another process sees it: Python's SQLite (the distribution's, which
// locks as every stock SQLite does) in a process of its own, as another workstation, a
// clock-reading station or a backup job finds the file while this program has it open.
#include <QString>
#include <QStringList>
#include <functional>

namespace kvtest {

class OtroProceso {
public:
    // enLaHija runs in the other process before it starts (to take another user's identity).
    explicit OtroProceso(QString empresa, std::function<void()> enLaHija = {});

    // The locks other processes hold on the company, asked with F_GETLK on the bytes SQLite locks:
    // "base=<the file's shared range> memoria=<the -shm byte every open connection holds>", each
    // "lectura", "escritura", "ninguno" or "sin-archivo". A program with the company open holds
    // both: "base=lectura memoria=lectura".
    QString cerrojos();
    // Opens the company, reads it and closes it, as any short-lived user does (an SQLite that takes
    // itself for the file's last user copies the -wal into the file and deletes it as it closes).
    // True when the -wal is still there afterwards.
    bool abreYCierraDejandoElWal();
    // The first field of the first row sql reads there now, as text; "ERROR: ..." when it fails.
    QString lee(const QString& sql);

private:
    QString corre(const QStringList& argumentos);

    QString m_empresa;
    std::function<void()> m_enLaHija;
};

} // namespace kvtest
