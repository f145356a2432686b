#pragma once
// The vacation roster report without its window (REP_ROLESVAC): the roster periods assigned to
// employees in whole years of the date boxes, with each period's dates from the roster
// definitions; or a blank roster sheet per employee to be filled in by hand.
#include "reports/verification/VerifComun.h"

#include <QDate>
#include <QString>

namespace kv::reports {

class VerificadorRoles {
public:
    enum { OrdenRol = 4 };
    struct Opciones : verif::Seleccion {
        Opciones() { titulo = QStringLiteral("Reporte de roles vacacionales"); }
        QString rol, periodoPago; // "Número rol", "Periodo pago": selection texts
        bool ignorarExcluidos = false;
        bool formatoVacio = false; // "Imprimir formato vacío"
        bool ajustar = false;      // "Ajustar 2 roles en el mismo año"
    };

    // Start and end of a roster period from its definition; both invalid without one, the end
    // invalid for a key of 0 or less. Keys above 10 take the eleventh end date.
    static void RolFechas(int rol, int anio, int tipoNomina, int clase, QDate& inicio, QDate& fin, int clave, bool complemento);
    // The blank sheet's two periods ("MAR/2024") for a hire month, the first period's number and
    // the labour class; P2 is 0 for a class above 4.
    static void periodosVacios(const QDate& alta, int anioRoles, int p1, int clase, bool ajustar, QString& fecha1, int& p2,
                               QString& fecha2);

    // False when nothing was printed (a refused selection, the dates the wrong way round, a failed read).
    bool imprimir(Opciones& o);
    int lineas() const { return m_lineas; }

private:
    bool reporte(Opciones& o, const QString& cond, const QVariantList& valores);
    bool reporteVacio(Opciones& o, const QString& cond, const QVariantList& valores);
    int m_lineas = 0;
};

} // namespace kv::reports
