#pragma once
// The work-date rule of a punch, shared by the punch processor and the terminal screens'
// simpler variant (no 24-hour day, no mask, no next-day flag).
#include <QDate>
#include <QDateTime>
#include <QString>
#include <vector>

class cHorario;
class nRecordset;
class tbCCtos;
class tbPuestos;

namespace kv {
class DiasLocales;
}

namespace kv::engine {

struct DiaDeTrabajo {
    cHorario& horario;
    tbCCtos& cctos;
    tbPuestos& puestos;
    bool procesador; // true: the punch processor's rule
    // A day row as read here (the punch's date and the day before).
    struct Fila {
        QDate fch;
        int turno = 0, e1 = 0, s1 = 0, e2 = 0, s2 = 0;
        int com = 0; // meals of the day (the three counters)
        QDate fechaEnt;
        // The day row's columns the placement reads, and a row read from them.
        static const QString& columnas();
        static Fila lee(const nRecordset& rs);
    };
    // When given, receives the day rows read, so that a caller placing the punch on one of
    // those dates needs no second read.
    std::vector<Fila>* leidas = nullptr;
    // When given, the rows of the punch's date and the day before, already read (a bulk
    // placement keeps them in memory): no statement is run.
    const std::vector<Fila>* dadas = nullptr;
    // When given, the local times of dates, each date converted once (a processor's own).
    kv::DiasLocales* dias = nullptr;

    // The work date of punch t; may replace the shift (processor only) and sets siguiente when
    // a new day was moved to the next date. An invalid date when the rows cannot be read.
    QDate calcular(long emp, const QDateTime& t, int ccto, int depto, int puesto, bool turnoEmpleado, int& turno,
                   const QString& mascara, bool& siguiente);
};

} // namespace kv::engine
