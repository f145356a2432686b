#pragma once
// Which programs have an SQLite company open, the clock-reading stations among them (they sign
// nobody in): each program keeps a file in the folder beside the company (its name and
// kFinPresencia), locked while it lives and naming who it is. A program that dies drops its lock,
// and its file is removed by the next look.
#include <QString>
#include <QStringList>
#include <memory>

namespace kv {

inline constexpr const char* kFinPresencia = ".kvequipos";

// One program's presence on one company file, held while the object lives.
class Presencia {
public:
    Presencia(const QString& archivo, const QString& quien);
    ~Presencia();
    Presencia(const Presencia&) = delete;
    Presencia& operator=(const Presencia&) = delete;
    // Who the program is now (a sign-in names its user).
    void cambia(const QString& quien);
    QString ruta() const { return m_ruta; }

private:
    QString m_ruta;
    int m_fd = -1;
};

// This program's presence on the company it opened (none for a server company); cambiaPresencia
// names who it is now, retiraPresencia ends it.
void anunciaPresencia(const QString& archivo, const QString& quien);
void cambiaPresencia(const QString& quien);
void retiraPresencia();
// Who this program is on a company: its user and workstation when signed in, else what it is.
QString quienSoy(const QString& usuario = QString());

// The programs other than this one that have the company file open, as each names itself.
QStringList otrosPresentes(const QString& archivo);
// The same list written for a box: "X, Y y Z".
QString enumera(const QStringList& nombres);

} // namespace kv
