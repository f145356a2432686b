#pragma once
// What the canteen's cash desk reads before a sale, without its window: the employee with
// payroll, cost centre, daily limit, balance and subsidy, and a dish of the concessionaire.
#include <QDate>
#include <QString>

class nConnection;
class tCacheCCostos;

namespace kv::production::comedor {

struct EmpleadoCaja {
    bool existe = false;
    bool vigente = false;
    long nomina = 0;
    long ccto = 0, dep = 0;
    QString ccTexto; // "01 02": the two keys padded as the company's format says
    QString ccNombre, depNombre;
    bool conLimite = false; // no limit row: no daily limit
    double limite = 0, saldo = 0;
    QString subsidio; // what the employee's payroll gets, as shown
};

struct PlatilloCaja {
    bool existe = false;
    bool activo = false;
    QString descripcion;
    double precio = 0;
};

// The employee number in a badge text: with more characters than NDIGEMP, its last NDIGEMP.
long NumeroGafete(const QString& texto, int digitos);
EmpleadoCaja LeeEmpleado(nConnection& c, long numero, const QDate& fecha, tCacheCCostos* cache);
PlatilloCaja LeePlatillo(nConnection& c, int concesionario, long codigo);

} // namespace kv::production::comedor
