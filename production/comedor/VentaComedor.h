#pragma once
// Saving a canteen sale without its window: the balance check, the concessionaire's next folio,
// one row per dish with the subsidy it earns and the second-meal mark, all in one transaction;
// the ticket prints after the commit, so a failed ticket leaves the sale saved once.
#include "production/comedor/TicketConsumo.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

class nConnection;

namespace kv::production::comedor {

struct RenglonVenta {
    long platillo = 0;
    QString descripcion;
    double cantidad = 0;
    double precio = 0; // unit price when the row was entered
    double total = 0;  // price times quantity, to cents
};

struct Venta {
    int concesionario = 0;
    QString concesionarioNombre;
    QString impresora;
    QDate fecha; // the sale date the desk's clock keeps
    long empleado = 0;
    QString empleadoTexto; // as typed, for the ticket
    long nomina = 0;
    QString nombre, ccTexto, ccNombre, depNombre, usuario;
    QList<RenglonVenta> renglones;
    double total() const;
};

// What one dish row earns.
struct Subsidio {
    double importe = 0;
    bool segundaComida = false; // paid through the second-meal list
};

class VentaComedor {
public:
    enum Estado { Grabada, SinPlatillos, ExcedeSaldo, Repetida, Fallo };
    struct Resultado {
        Estado estado = Fallo;
        long folio = 0;
        QDateTime hora;
        double subsidio = 0;
        QList<double> subsidios; // per row
        bool ticket = false;     // the ticket printed
        QString errorTicket;
    };

    explicit VentaComedor(nConnection& c);

    // Checks and saves the sale; messages go through the message box helper with the window's
    // caption as title. The ticket is printed when the sale was saved.
    Resultado Grabar(const Venta& v);
    // Prints the ticket of a sale saved by the last Grabar again.
    bool Reimprimir(QString* error = nullptr);

    // The subsidy of one dish row, read inside the caller's transaction. Rows of the same sale
    // already inserted count as eaten.
    static Subsidio SubsidioRenglon(nConnection& c, int concesionario, const QDate& fecha, long empleado, long nomina,
                                    long platillo, double precio, double total);
    // The employee's daily limit (false when the payroll has none) and what was eaten that day
    // at any concessionaire.
    static bool LimiteDiario(nConnection& c, long nomina, double& limite);
    static double ConsumoDia(nConnection& c, long empleado, const QDate& fecha);

    // Called inside the transaction once the folio was taken (tests open a second desk there).
    std::function<void(long folio)> trasFolio;
    // Whether the ticket is printed after a save (off for benchmarks of the database work).
    bool imprimir = true;

    static const QString kModulo;
    static const QString kTitulo;

private:
    enum Intento { Hecho, Choque, Error, Excede };
    Intento intenta(const Venta& v, const QDateTime& hora, Resultado& r);
    DatosTicket datosTicket(const Venta& v, const Resultado& r) const;

    nConnection& m_cnn;
    QString m_ultimaGrabacion;
    QString m_fallida; // the statement of the last failed attempt
    DatosTicket m_ultimoTicket;
};

} // namespace kv::production::comedor
