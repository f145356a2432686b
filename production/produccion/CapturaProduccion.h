#pragma once
// The work of the daily production capture, without its window: the day's lines (employees who
// punched or already have production, within the user's cost-centre rights), the values proposed
// from the punches, the checks on an employee typed in, and the saving of one line with
// sequence numbers that keep it between its neighbours.
#include "core/tCacheCCostos.h"
#include "core/tCachePuestos.h"
#include "core/tCacheUsuarios.h"
#include "production/produccion/Produccion.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>

class cHorario;

namespace kv::production {

class CapturaProduccion {
public:
    // One line of the day.
    struct Renglon {
        long empleado = 0;
        int categoria = 0;
        int turno = 0;
        double horas = 0;
        QString ccdp1;      // "cc dp" of the hours
        double horasExtra = 0;
        QString ccdp2;      // "cc dp" of the overtime
        QString marca;      // "M" when changed by hand
        int supervisor = 0; // 0: no production record yet
        int usuarioMod = 0;
        QDateTime fechaMod;
        long consec1 = 0, consec2 = 0;
        QString nombre;
        QString empCcdp;    // the employee's own cost centre and department, "cc dp"
        int empPuesto = 0;
        bool grabado = false; // a stored row holds this line's key
        bool cambiado = false; // a cell of columns 1 to 7 was changed since the last save
    };

    // The sequence numbers of a new line between (prev1, prev2) and (next1, next2); renumerar
    // when no number is free between them.
    struct Consecutivo {
        long c1 = 0, c2 = 0;
        bool renumerar = false;
    };
    static Consecutivo consecutivo(long prev1, long prev2, long next1, long next2);

    enum class Verificacion { Aceptado, SinPermiso, SinEntrada };

    CapturaProduccion();
    ~CapturaProduccion();

    // Loads the caches and the user's cost-centre rights.
    bool cargar();
    const QDate& dia() const { return m_dia; }
    int supervisor() const { return m_supervisor; }
    void setSupervisor(int s) { m_supervisor = s; }
    QList<Renglon>& renglones() { return m_renglones; }

    // Whether any employee punched on the day.
    static bool hayChecadas(const QDate& dia);
    // Rebuilds the day's lines.
    bool refill(const QDate& dia);
    // A new day typed: its lines when someone punched that day, else none.
    bool cambiarDia(const QDate& dia);
    void vaciar(const QDate& dia);

    // The checks on an employee typed in a line; the refusal message in mensaje.
    Verificacion verificarEmpleado(long empleado, QString* mensaje = nullptr);
    // Category 0 becomes the employee's position; a blank cost centre with hours the employee's own.
    static int categoriaPorDefecto(const Renglon& r, int valor) { return valor == 0 ? r.empPuesto : valor; }
    static QString ccdpPorDefecto(const Renglon& r, double horas, const QString& valor)
    {
        return horas > 0 && valor.trimmed().isEmpty() ? r.empCcdp : valor;
    }

    // Saves line i: an existing line (nuevo false) by update, a new one by insert between its
    // neighbours; a failed write renumbers once. False when the line could not be stored.
    bool guardar(int i, bool nuevo);
    // Deletes line i's stored row and the line.
    bool borrar(int i);

    // The proposed hours of a shift on the day: from the punches, or the shift's own hours
    // when the company counts scheduled days (DIAS_CFG "C").
    double horasPropuestas(int turno, const QDate& dia, int e1, int s1, int e2, int s2);
    tCacheCCostos& ccostos() { return m_cc; }
    tCacheUsuarios& usuarios() { return m_usuarios; }
    tCachePuestos& puestos() { return m_puestos; }
    cHorario& horario() { return *m_horario; }

private:
    void llenar(TbProduccion& t, const Renglon& r) const;
    // Gives the stored rows of the line's supervisor new keys (i, 0) in line order inside one
    // transaction, skipping numbers that rows not listed here hold, then writes line i.
    bool renumerar(int i, bool cambiado);

    QDate m_dia;
    int m_supervisor = 0;
    QList<Renglon> m_renglones;
    tCacheCCostos m_cc;
    tCacheUsuarios m_usuarios;
    tCachePuestos m_puestos;
    std::unique_ptr<cHorario> m_horario;
    TbProduccion m_tb;
};

} // namespace kv::production
