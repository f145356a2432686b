#pragma once
// The canteen consumption report without its window: the consumption lines of a date range per
// employee of the selection, in numeric, alphabetic or departmental order.
#include <QDate>
#include <QString>

class nConnection;
class tCacheCCostos;
class TCacheNomina;

namespace kv::production::comedor {

struct SeleccionConsumos {
    QString titulo = QStringLiteral("Reporte de Consumos en Comedor");
    QDate desde, hasta;
    // Selection texts ("1,3,5-12"); each is written back cleaned.
    QString empresas, nominas, cctos, deptos, empleados, clases, puestos, concesionarios, platillos;
    enum Orden { Numerico = 0, Alfabetico = 1, Departamental = 2 };
    int orden = Numerico;
    enum Imprimir { Todos = 1, Vigentes = 2, Bajas = 3 };
    int imprimir = Todos;
    int agrupador = 0;
};

// Prints the report through the printing component. False with nothing printed when the
// dates are reversed or a selection text is refused (the message was shown).
bool ReporteConsumos(nConnection& c, SeleccionConsumos& s, tCacheCCostos& cctos, TCacheNomina& nominas,
                     const QString& titulo = QStringLiteral("Reporte de Consumos Comedor"));

} // namespace kv::production::comedor
