#pragma once
// The year split, window-free: one past year of the company goes into a historical database of
// its own (every table, the dated ones limited to that year), made under a temporary name and
// renamed once whole; then that year's rows leave the company in one transaction, once the
// historical copy verifies. The historical database is added to the company menu in the group
// "Historico" before that transaction commits. A run that was killed is settled at the next
// start of the company (the company holds a mark of the split under way) or by the next run:
// a half-made copy, or one whose company transaction never committed, is deleted (the next run
// splits the year again); a split that committed only gets its menu entry.
#include "controls/nConnection.h"

#include <QList>
#include <QString>
#include <functional>

namespace kv::maintenance {

// The years of the company's day records, newest first (the first is the current one here).
QList<int> CargaAnosNomina(nConnection& c);

// The condition of a dated table for year y on connection c's engine (empty: copied whole,
// nothing deleted). The year runs to before 1 January of y + 1.
QString condicionDelAnio(const QString& tabla, int y, const nConnection& c);

// The historical database of a company database and year: "<file>_Historico_<y>.<ext>" beside
// an SQLite file, "<database>_Historico_<y>" on the server.
QString nombreHistorico(nConnection& c, int y);

struct PeticionSepara {
    int anio = 0;
    QString historico;           // empty: nombreHistorico
    QString clavePg;             // the server password, for the connection to the new database
    QString menu;                // the company menu file; empty: the data folder's
    std::function<void(const QString& texto, qint64 registros)> agrega;
    // Asked before each step ("creacion", "copia", "cambio", "borrado", "menu", "confirmacion",
    // "cierre"); false fails it.
    std::function<bool(const QString& paso)> antesDe;
};

struct ResultadoSepara {
    bool ok = false;
    QString historico;
    QStringList conservadas;     // dated tables whose rows stayed (a column the copy left out)
    QStringList avisos;          // what the run found of an interrupted one, and what it did
    QString mensaje;
};

ResultadoSepara SeparaAnio(nConnection& c, const PeticionSepara& p);

// A split of the company on c that was killed, settled as its next run would do it, before the
// company is used: a half-made copy is deleted, as is a historical database the company had not
// let the year go to (and its menu entry); a split the company committed gets its menu entry. The
// lines say what was found and done (none when no split was under way). menu: the company menu
// file (empty: the data folder's); clavePg: the server password (empty: the connection's).
QStringList AsientaSeparacion(nConnection& c, const QString& menu = QString(), const QString& clavePg = QString());

} // namespace kv::maintenance
