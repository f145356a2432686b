/*
 * Builds the selection panel that the verification listings share and moves its values to a
 * listing's body and back. The static functions give the boxes as a table in which each selection
 * box carries an employee-file or movement column name. That column name is the link to
 * verif::Seleccion: toma copies a box's text into the member that texto finds for the column, and
 * devuelve takes the same path backwards after the run. The account box and the checks are added
 * separately, and a window without the account box still works.
 */
#include "reports/verification/VentanaVerificacion.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/tConfigEmpresa.h"
#include "core/ui/Constructor.h"

namespace kv::reports {

CajasReporte VentanaVerificacion::cajasV(const char* clase, const char* desde, bool puesto)
{
    CajasReporte c = {{layoutV::Reporte, Rol::Reporte, "Reporte:"},
                      {layoutV::Titulo, Rol::Titulo, ""},
                      {layoutV::Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
                      {layoutV::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
                      {layoutV::CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
                      {layoutV::Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
                      {layoutV::ClaseLaboral, Rol::Intervalo, clase, "NCL"}};
    if (puesto) c.push_back({layoutV::Puesto, Rol::Intervalo, "Puesto :", "NPUESTO"});
    c.push_back({layoutV::Desde, Rol::Desde, desde});
    c.push_back({layoutV::Hasta, Rol::Hasta, "al"});
    c.push_back({layoutV::Nomina, Rol::Intervalo, "Nómina:", "NNOMI"});
    return c;
}

CajasReporte VentanaVerificacion::cajasCaptura()
{
    // Seleccion::texto knows neither DOCUMENTO nor ACONC, so toma and devuelve pass over these two
    // boxes. A window with this layout has to carry their texts itself, by the positions kDocto
    // and kConcepto.
    return {{layoutV::Reporte, Rol::Reporte, "Reporte:"},
            {layoutV::Titulo, Rol::Titulo, ""},
            {layoutV::Empleado, Rol::Intervalo, "No. de empleado :", "NTRAB"},
            {layoutV::Turno, Rol::Intervalo, "Turno :", "NTURNONOMI"},
            {layoutV::CentroCosto, Rol::Intervalo, "Centro de costo :", "NCCTO"},
            {layoutV::Departamento, Rol::Intervalo, "Departamento :", "NDEP"},
            {6, Rol::Intervalo, "Nómina :", "NNOMI"},
            {kDocto, Rol::Intervalo, "Docto :", "DOCUMENTO"},
            {10, Rol::Intervalo, "Clase laboral :", "NCL"},
            {kConcepto, Rol::Intervalo, "Concepto :", "ACONC"},
            {layoutV::Desde, Rol::Desde, "Fecha: del"},
            {layoutV::Hasta, Rol::Hasta, "al"}};
}

void VentanaVerificacion::cuentaDepartamento()
{
    const Lugar l = lugarOpcion();
    nText4_3 = constructor().texto(nFrame5, {"nText4(3)", nText::Cuenta, "Departamento", 1100, l.x, l.y, l.w});
    nText4_3->setCatalogo(QStringLiteral("CCDP"));
    // A company with a blank account format gets two groups of two digits, as in "01 02".
    const QString fmto = ConfigEmpresa().CCDP_FMTO.trimmed();
    nText4_3->setCuentaFormato(fmto.isEmpty() ? QStringLiteral("99 99") : fmto);
}

void VentanaVerificacion::mostrar(const std::vector<std::pair<const char*, bool>>& casillas)
{
    for (const auto& c : casillas) {
        // The number in the name is the vector's size before the push, so names and indices agree:
        // the first check is nCheck1(0), and a second call goes on counting where the first
        // stopped.
        nCheck* k = opcion(QStringLiteral("nCheck1(%1)").arg(nCheck1.size()), QString::fromUtf8(c.first));
        k->setValue(c.second);
        nCheck1.push_back(k);
    }
}

void VentanaVerificacion::titulos(const QString& caption, const QString& titulo)
{
    setWindowTitle(caption);
    // A layout without a title box only gets the caption.
    if (nText* t = stxt(layoutV::Titulo)) t->setText(titulo);
}

void VentanaVerificacion::toma(verif::Seleccion& o) const
{
    const SeleccionReporte s = seleccion();
    for (const CajaReporte& c : definicion().cajas)
        if (c.rol == Rol::Intervalo && c.columna)
            if (QString* t = o.texto(QString::fromLatin1(c.columna))) *t = s.texto(c.indice);
    o.titulo = s.titulo;
    // The pointer is null in windows that never called cuentaDepartamento, and the account is then
    // empty.
    o.cuentaDepto = nText4_3 ? nText4_3->Text().toString() : QString();
    o.inicio = s.desde;
    o.fin = s.hasta;
    o.adicional1 = s.adicional1;
    o.adicional2 = s.adicional2;
    o.imprimir = s.estatus;
    o.orden = s.orden;
}

void VentanaVerificacion::devuelve(const verif::Seleccion& o)
{
    // texto hands out pointers to writable members, so it can't be called on the const argument;
    // the copy is only read.
    verif::Seleccion copia = o;
    SeleccionReporte s = seleccion(); // boxes the body does not read keep their texts
    for (const CajaReporte& c : definicion().cajas)
        if (c.rol == Rol::Intervalo && c.columna)
            if (QString* t = copia.texto(QString::fromLatin1(c.columna))) s.texto(c.indice) = *t;
    // Only selection texts were replaced: title, dates and the other choices go back as the panel
    // gave them.
    devolver(s);
}

} // namespace kv::reports
