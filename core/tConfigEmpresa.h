#pragma once
// The company settings of [Configuracion de Empresa] (ID, VALOR), one typed member per setting,
// named like its ID. A setting missing from the table reads as its default: 0, empty, off, or
// the documented default of tConfigEmpresa.def. Adding a setting is one line in that file.
#include <QDate>
#include <QHash>
#include <QString>
#include <QVariant>

#include "core/tCacheEstatus.h"

class tConfigEmpresa {
public:
    tConfigEmpresa();

#define KV_CFG_Text QString
#define KV_CFG_Int int
#define KV_CFG_Bool bool
#define KV_CFG_Dbl double
#define KV_CFG_Date QDate
#define KV_CFG(kind, member, id, def) KV_CFG_##kind member{};
#include "core/tConfigEmpresa.def"
#undef KV_CFG

    // Photo folder (kept in REGISTRO, user 0), with no expansion.
    QString ERFOTOS;
    // Derived from IGEANO: leap year (divisible by 4) and the number of days of the year.
    bool YearBisiesto = false;
    int IGEDIAS = 365;

    // Reloads every setting; without ignoreCache only when another workstation changed them
    // (change counter 1). True when the settings were read (or were already current).
    bool Leer(bool ignoreCache = true);
    // Stored text of a setting (empty when missing), for settings without a member.
    QString VALOR(const QString& id) const;
    // Character n (1..5) of ITPTIP: "S" when payroll type n is in use.
    QString ITPTIP(int n) const;
    // The year a window proposes: IGEANO, or today's year while the company has none set.
    int anioPropuesto() const;
    // Writes one setting: the ID trimmed and upper-cased; an empty value stored as one blank,
    // numbers as their text, dates as day serials, booleans as "1"/"0". IDs beginning "ERFOTOS"
    // or "IPAPE" go to REGISTRO (user 0). Update, else insert. True when written.
    bool Grabar(const QString& id, const QVariant& value);
    // Marks the settings changed for every workstation and reloads them.
    void Modificado();

    // Text form a value is stored in (as Grabar writes it).
    static QString valueText(const QVariant& value);

private:
    void reset();
    void assign(const QString& id, const QString& value);

    QHash<QString, QString> m_raw;
    tCacheEstatus::Stamp m_stamp;
};

// The one company settings object of the program.
tConfigEmpresa& ConfigEmpresa();
