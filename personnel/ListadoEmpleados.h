#pragma once
// The employee listing without its window: the selections, the four printing bodies (standard,
// without fingerprint, editions 751 and 123) and the column routines they share. The window
// REP_EMPLEADOS fills Opciones from its boxes and writes the cleaned selections back.
#include <QDate>
#include <QHash>
#include <QPair>
#include <QString>

class tCacheCCostos;
class tCachePuestos;

namespace kv::personnel {

class ListadoEmpleados {
public:
    enum Cuerpo { Estandar, SinHuella, Edicion751, Edicion123 };
    enum Imprimir { Todos = 1, Vigentes = 2, Bajas = 3 };
    enum Orden { Numerico = 1, Alfabetico = 2, Departamental = 3 };

    struct Opciones {
        int imprimir = Vigentes;
        int orden = Numerico;
        QString titulo = QStringLiteral("Reporte de empleados");
        // Selection texts ("1,3,5-12"); each is written back cleaned. The two dates are DDMMYY.
        QString nomina, ccto, depto, empleado, clase, puesto, fechaAlta, fechaBaja;
        QString empresa;
        int agrupador = 0;
        int adicional1 = 0, adicional2 = 0; // additional-data codes of kinds 1 and 2; 0 none
        bool turnoNomina = false;           // "Usar turno de nómina"
        bool ignorarNoValidan = false;      // "Ignorar empleados que no validan checador"
    };

    // The body the run command prints: by the edition, then by "Empleados sin huella".
    static Cuerpo cuerpo(int edicion, bool sinHuella);

    // Prints one body to the program's printer. False when a selection was refused (the message
    // names the box and nothing is printed) or the read failed; true otherwise, also for an
    // empty listing.
    bool imprimir(Opciones& o, Cuerpo c);
    // Employees printed by the last run.
    int impresos() const { return m_impresos; }

    // Seniority column: whole years right-aligned in 4, a blank, the days since the last
    // anniversary (both ends counted) right-aligned in 4. Counted from the earlier of the hire
    // date and a non-zero seniority date, to the termination date or, without one, to hoy.
    static QString CalculaAntiguedad(const QDate& alta, const QDate& antiguedad, const QDate& baja,
                                     const QDate& hoy = QDate::currentDate());
    // Rest-day mask, Monday first, "S"/"N", from the source TURNO_POR names (turnoPor as stored).
    // The mask argument receives the cost centre's or position's mask whenever that one is used.
    static QString RegresaDiaDesc(QString& mascara, int ccto, int depto, int puesto, const QString& turnoPor,
                                  tCacheCCostos& cctos, tCachePuestos& puestos);
    // The employee's newest programmed shift as key right-aligned in 2, "-" and its name;
    // programming rows whose shift is not one number are passed over; "" when none.
    static QString getTurno(long empleado);
    // Names of the additional data by (kind 1..5, code 1..99).
    static QHash<QPair<int, int>, QString> CargarDadosAdic();

private:
    int m_impresos = 0;
};

} // namespace kv::personnel
