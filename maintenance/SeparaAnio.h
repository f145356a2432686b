#pragma once
// The year split, window-free: one past year of the company goes into a historical database of
// its own (every table, the dated ones limited to that year), made under a temporary name and
// renamed once whole; then that year's rows leave the company in one transaction, once the
// historical copy verifies. The historical database is added to the company menu in the group
// "Historico" before that transaction commits. A run that was killed is settled by the next one:
// a half-made copy, or one whose company transaction never committed, is deleted and the year
// split again; a split that committed only gets its menu entry.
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

} // namespace kv::maintenance
