#pragma once
// The exchange with a branch's own database: the productivity of the current pay period pulled
// into [PRODUCTIVIDAD], and one day of the branch's attendance pushed out as first entries
// (lector_asistencias) and absences (FALTAS). Window-free; UT_TRASPASOMERQA drives it.
#include <QDate>
#include <QString>
#include <atomic>
#include <functional>

class nConnection;

namespace kv::maintenance {

// The outside connection and the branch, kept in REGISTRO (user 0); the password sealed.
struct AjustesSucursal {
    QString servidor, base, usuario, password, sucursal;
    static AjustesSucursal leer();
    bool grabar() const;
};

// The current period of the user's payroll in process and the company's pay year.
struct PeriodoSucursal {
    bool hallado = false;
    int numero = 0;
    int anio = 0;
    QString nombre;
    QDate ini, fin;
    static PeriodoSucursal actual();
};

// The summary grid: days and amount of productivity (concept 70) and of its penalty.
struct ResumenProductividad {
    double diasProd = 0, importeProd = 0;
    double diasCastigo = 0, importeCastigo = 0;
    static ResumenProductividad leer(const PeriodoSucursal& p);
};

// FALTAS codes.
enum TipoFalta {
    FaltaAusencia = 1,
    FaltaPermisoEspecial = 2,
    FaltaVacacion = 3,
    FaltaPermisoConGoce = 4,
    FaltaPermisoSinGoce = 5,
    FaltaIncapacidadTipo3 = 6,
    FaltaIncapacidadOtra = 7,
    FaltaSancion = 8,
    FaltaIncapacidadTipo1 = 9,
};
// What a refused FALTAS row reports: the new kind against the one already stored.
QString TextoChoqueFalta(long empleado, int nuevo, int guardado);

class TraspasoSucursal {
public:
    explicit TraspasoSucursal(const PeriodoSucursal& p) : m_periodo(p) {}

    // Opens the outside database: a server database, or with no server a database file.
    static bool AbreExterna(nConnection& c, const AjustesSucursal& a);

    struct ResultadoProd {
        bool ok = false;
        long renglones = 0; // rows written
        ResumenProductividad resumen;
    };
    ResultadoProd TraspasaProd(const AjustesSucursal& a);

    struct ResultadoAsistencia {
        bool ok = false;
        bool cancelado = false;
        long leidos = 0; // employees handled
    };
    // cancelar is read once per employee (the caller's cancel request; a No to the question
    // clears it); leido shows the count after each employee.
    ResultadoAsistencia TraspasaAsistencia(const AjustesSucursal& a, const QDate& dia, std::atomic<bool>* cancelar = nullptr,
                                           const std::function<void(long)>& leido = {});

    const PeriodoSucursal& periodo() const { return m_periodo; }

private:
    PeriodoSucursal m_periodo;
};

} // namespace kv::maintenance
