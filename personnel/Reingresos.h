#pragma once
// The daily rehire and termination run: for one date, employees who punched while the payroll
// product holds them out are rehired, and employees who did not punch while it holds them in
// are terminated. Both lists are printed; when asked, the movements and the new status are
// written into each payroll company's database and into the company's employee file.
#include "personnel/EmpresasNomina.h"

#include <QDate>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class nConnection;

namespace kv::personnel::Reingresos {

// The payroll companies by key 1..99 (an entry with an empty database kind stands for none).
QList<EmpresasNomina::Empresa> CargarEmpresaNomina();

// Active at d by the social-security history (blank text: not active).
bool GET_MOVTOS(const QString& imssMovtos, const QDate& d);
// Movement rows of the employee, kind and date on a payroll database.
int ExisteMovto(long empleado, const QDate& d, const QString& tipo, nConnection& c);
// Whether a termination row exists for the employee on that date.
bool EspecialAltayBaja(long empleado, const QDate& d, nConnection& c);
// Records one movement on a payroll database (update of the same-day row, else the insert or
// the moved date the history's order allows). True when a row of that kind now stands on d.
// A rehire that stands then removes the same day's salary change and termination on both
// databases. Runs inside the caller's transactions.
bool ActualizaEmpleadoMovtos(long empleado, const QDate& d, const QString& tipo, double sueldo, double sdi, int motivo,
                             nConnection& nomina, bool* ok = nullptr);
// Deletes the rows of a table that meet the condition on the given connection; the rows deleted,
// or -1 after the failure was reported.
long SqlDeleteExterno(const QString& tabla, const QString& condicion, const QVariantList& valores, nConnection& c);

class Proceso {
public:
    // Employee-file columns of the six selection boxes, in box order.
    static const std::array<const char*, 6>& columnas();

    struct Opciones {
        QDate fecha;
        QString salarioMinimo;        // as typed; stored in SALMIN
        bool aplicarMinimo = true;    // the minimum wage is required
        bool actualizar = false;      // write the movements (else list only)
        std::array<QString, 6> seleccion{}; // payroll, cost centre, department, employee, class, position
    };
    struct Renglon {
        long empleado = 0;
        QString nombre, nafil, inorp;
        long cc = 0, dep = 0, nomina = 0;
        double sueldo = 0;
    };
    enum Fin { Terminado, FaltaSalario, Rechazado, SeleccionInvalida, SinConexion, Cancelado, Error };

    // The payroll companies as the window loaded them when it opened (loaded by the run if not).
    std::optional<QList<EmpresasNomina::Empresa>> empresas;
    // Asked between employees: whether the user asked to stop.
    std::function<bool()> cancelacionPedida;
    // Progress of the current company's employees.
    std::function<void(int maximo)> inicioProgreso;
    std::function<void()> avance;

    // The whole run; the cleaned selection texts are written back into the options.
    Fin Reporte(Opciones& o);

    QList<Renglon> reingresos, bajas;
    QString mensaje; // the refusal or failure shown, for the window

private:
    struct FilaNomina;
    bool procesaEmpresa(const EmpresasNomina::Empresa& e, const Opciones& o, double minimo, const QString& cond,
                        const QVariantList& valores, Fin& fin);
    bool reingreso(nConnection& nomina, FilaNomina& f, const Opciones& o, double minimo);
    bool baja(nConnection& nomina, FilaNomina& f, const Opciones& o);
    bool escribe(nConnection& nomina, FilaNomina& f, const QString& tipo, const Opciones& o, double sueldo, double sdi, int motivo,
                 bool reingreso);
    void imprime(const QDate& d) const;
};

} // namespace kv::personnel::Reingresos
