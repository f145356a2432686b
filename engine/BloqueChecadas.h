#pragma once
// What a bulk placement keeps in memory while it places one block of punches inside one
// transaction: each employee's row, his day rows and his punch log over the block's dates,
// read once at his first punch (after his lock) and kept current by the placement's own
// writes. Nothing else writes them meanwhile: the block's transaction holds SQLite's write
// lock, and on PostgreSQL the employee's lock to its end.
#include "engine/DiaDeTrabajo.h"

#include <QDate>
#include <QDateTime>
#include <unordered_map>
#include <QString>
#include <map>
#include <memory>

class nConnection;
class nRecordset;

namespace kv::engine {

class BloqueChecadas {
public:
    // The employee row as the placement reads it, in a block or punch by punch.
    struct Empleado {
        bool hay = false;
        long ntrab = 0, nntar = 0;
        int nturno = 0, nturno2 = 0, nturno3 = 0, ccto = 0, depto = 0, puesto = 0, rol = 0;
        bool vigente = true, turnoEmpleado = false, descVariable = false, descFlotante = false;
        QString diasDesc;
        // The columns it is read from, and the row read from them.
        static const QString& columnas();
        static Empleado lee(const nRecordset& rs);
    };
    // A punch of the log (movement type 1), keyed by its date-time as stored (to the second).
    struct Marca {
        QDateTime fecha;
        QDate proc;
    };
    struct Datos {
        Empleado empleado;
        QDate primerDia, ultimoDia;        // the day rows held: every stored one in this span
        std::map<QDate, DiaDeTrabajo::Fila> dias;
        QDateTime logDesde, logHasta;      // the log rows held: every stored one in this span
        std::map<qint64, Marca> log;
    };
    // The log's key of a date-time: its stored text's order and equality, without the text
    // (an invalid one is stored as the zero date).
    static qint64 clave(const QDateTime& t);

    // Widens the employee's span to cover a punch at t.
    void agrega(long empleado, const QDateTime& t);
    // The employee's data, read at his first call (the log around each punch within margen
    // seconds); null when he has no span in the block or a read failed (the caller reads as
    // it would without a block).
    Datos* datos(nConnection& c, long empleado, qint64 margen);
    // Forgets what was read of the employee (after a write failed and was rolled back).
    void olvida(long empleado);
    // A write failed: what is held no longer matches the rows, and the block must go back whole.
    void falla() { m_fallido = true; }
    bool fallido() const { return m_fallido; }

private:
    struct Tramo {
        QDateTime desde, hasta;
        std::unique_ptr<Datos> datos;
        bool fallo = false;
    };
    std::unordered_map<long, Tramo> m_tramos;
    bool m_fallido = false;
};

} // namespace kv::engine
