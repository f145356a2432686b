#pragma once
// Production records: the hours an employee worked for which cost centre and department on a
// day, captured for a supervisor. TbProduccion writes one row; cProduccion loads a date range
// once and hands the rows out per employee (the pre-payroll walks a period this way).
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <deque>

namespace kv::production {

class TbProduccion {
public:
    long CP_EMPCVE = 0;
    double CP_UNI1 = 0;
    quint8 CP_CCTO1 = 0;
    quint8 CP_DEPTO1 = 0;
    int CP_TURNO = 0;
    qint16 CP_SUPERVISOR = 0;
    QDate CP_FECHA;
    double CP_UNI2 = 0;
    quint8 CP_CCTO2 = 0;
    quint8 CP_DEPTO2 = 0;
    int CP_CAT = 0;
    long CP_CONSEC1 = 0;
    long CP_CONSEC2 = 0;

    // Zeroes every field but the category, which the caller sets right afterwards.
    void limpiar();
    // Writes the row (update of the row with this key, or insert). True when written, or when
    // deliberately left alone: an unchanged row of another supervisor, or an insert whose line 1
    // another supervisor already recorded for the employee and day. False when nothing was
    // written (no such key to update, a duplicate key, an error).
    bool Agregar(bool esUpdate, bool modificado);
    // Whether the last Agregar wrote a row (true results include rows deliberately left alone).
    bool escrito = false;
};

class cProduccion {
public:
    // The current entry; Fecha is the zero date when there is none.
    QDate Fecha = zeroFecha();
    double Uni1 = 0;
    int Cencos1 = 0, Depto1 = 0;
    double Uni2 = 0;
    int Cencos2 = 0, Depto2 = 0;
    int Categoria = 0;

    // Loads every row whose day lies in [inicio, fin]; false after a reported read failure
    // (nothing loaded then).
    bool CargarProduccion(const QDate& inicio, const QDate& fin);
    // The employee's rows become the entry list, in day order; the first is made current.
    void Filtrar_Empleado(long empleado);
    // Next entry, or the fields cleared when the list is used up.
    void MoveNext();

    // Whether an entry is current (the walk's loop condition).
    bool hayEntrada() const { return Fecha > zeroFecha(); }
    static QDate zeroFecha() { return QDate(1899, 12, 30); }
    int filas() const { return int(m_filas.size()); }
    int entradas() const { return int(m_hasta - m_desde); }

private:
    // Kept small: a fortnight of a large company is hundreds of thousands of rows.
    struct Fila {
        qint32 emp = 0;
        qint32 cat = 0;
        QDate fecha;
        double uni1 = 0, uni2 = 0;
        qint16 cc1 = 0, dp1 = 0, cc2 = 0, dp2 = 0; // byte columns
    };
    void Inicializa();

    // Ordered by employee and day; a deque grows without copying what it already holds.
    std::deque<Fila> m_filas;
    // The filtered employee's rows are m_filas[m_desde, m_hasta); each row is its own entry,
    // so every row's units are counted exactly once.
    size_t m_desde = 0, m_hasta = 0;
    size_t m_pos = 0; // next entry MoveNext makes current
};

} // namespace kv::production
