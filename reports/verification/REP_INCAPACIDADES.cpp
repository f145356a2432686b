/*
 * Builds the incapacities window and prints the listing, with extra layouts and Word outputs in
 * edition 751. The constructor adds the date filter, the two kinds to show and the edition's own
 * boxes, then restores the stored filter and users. Clicks on the two kinds pass through
 * VerificadorIncapacidades::marcaMostrar(), which settles the flags and the title. Printing stores
 * the options first, then takes either the common route or the edition's route, which may ask for
 * a file and a letter before it runs.
 */
#include "reports/verification/REP_INCAPACIDADES.h"

#include "controls/nCheck.h"
#include "controls/nFrame.h"
#include "controls/nText.h"
#include "core/GlobalesArchivos.h"
#include "core/Insta.h"
#include "core/ui/Constructor.h"
#include "payroll/capture/UT_IMPRIMEFORMATO.h"
#include "reports/verification/VerificadorIncapacidades.h"

namespace kv::reports {

namespace {
// Index of the box added to the common ones; it must not repeat a number that cajasV() already
// uses.
constexpr int kIncUsuarios = 11;

VentanaReporte::Definicion incapacidadesDefinicion()
{
    VentanaReporte::Definicion d;
    d.id = QStringLiteral("REP_INCAPACIDADES");
    d.nombre = QStringLiteral("Reporte de incapacidades ");
    d.cajas = VentanaVerificacion::cajasV("Clase lab.", "del", false);
    d.cajas.push_back({kIncUsuarios, Rol::Texto, "Usuarios"});
    d.ordenes = VentanaReporte::ordenesComunes();
    d.periodo = true;
    return d;
}
} // namespace

REP_INCAPACIDADES::REP_INCAPACIDADES(QWidget* parent) : VentanaVerificacion(incapacidadesDefinicion(), parent)
{
    const Lugar l = lugarOpcion();
    filtroFecha = constructor().texto(nFrame5, {"stxt(7)", nText::ComboList, "Filtro fecha", 1100, l.x, l.y, l.w});
    cuentaDepartamento();
    mostrar({{"Vacaciones", true}, {"Incapacidades", true}});
    for (int i = 0; i < 2; ++i) connect(nCheck1[size_t(i)], &nCheck::Click, this, [this, i] { nCheck1_Click(i); });
    // In other editions these three pointers stay null, and imprimir() tests nCheck4 to tell the
    // editions apart, so create them together.
    if (Insta::swEmpresa == Insta::kEdicionZeltamora) {
        nCheck2 = opcion(QStringLiteral("nCheck2"), QStringLiteral("Exportar formato Relación de incapacidades"));
        nCheck3 = opcion(QStringLiteral("nCheck3"), QStringLiteral("Exportar formato de oficio"));
        nCheck4 = opcion(QStringLiteral("nCheck4"), QStringLiteral("Repetir nombre c/registro."));
        // Only a tick clears the other box. Clearing one does nothing more, so the two handlers
        // cannot chase each other and both boxes may be off.
        connect(nCheck2, &nCheck::Click, this, [this] {
            if (nCheck2->Value()) nCheck3->setValue(false);
        });
        connect(nCheck3, &nCheck::Click, this, [this] {
            if (nCheck3->Value()) nCheck2->setValue(false);
        });
    }
    terminar();
    titulos(QStringLiteral("Verificador de incapacidades"), QStringLiteral("Reporte de captura de Incapacidades"));
    filtroFecha->Clear();
    filtroFecha->AddItem(QStringLiteral("Fecha captura"), VerificadorIncapacidades::FechaCaptura, VerificadorIncapacidades::FechaCaptura);
    filtroFecha->AddItem(QStringLiteral("Fecha de inicio de incapacidad"), VerificadorIncapacidades::FechaInicio,
                         VerificadorIncapacidades::FechaInicio);
    VerificadorIncapacidades::Opciones o;
    VerificadorIncapacidades::leeOpciones(o);
    // The list must be filled before this, or there would be no entry to select.
    filtroFecha->setListIndex(o.filtroFecha);
    stxt(kIncUsuarios)->setText(o.usuarios);
}

// The panel is copied into a temporary structure, the rule is applied for clicked box n (0
// vacations, 1 incapacities), and the resulting flags and title are copied back.
void REP_INCAPACIDADES::nCheck1_Click(int n)
{
    VerificadorIncapacidades::Opciones o;
    o.vacaciones = nCheck1[0]->Value();
    o.incapacidades = nCheck1[1]->Value();
    VerificadorIncapacidades::marcaMostrar(o, n);
    nCheck1[0]->setValue(o.vacaciones);
    nCheck1[1]->setValue(o.incapacidades);
    stxt(layoutV::Titulo)->setText(o.titulo);
}

void REP_INCAPACIDADES::imprimir()
{
    VerificadorIncapacidades::Opciones o;
    toma(o);
    // Anything but the start-date entry, including no selection, counts as the capture date.
    o.filtroFecha = filtroFecha->ListIndex() == VerificadorIncapacidades::FechaInicio ? VerificadorIncapacidades::FechaInicio
                                                                                       : VerificadorIncapacidades::FechaCaptura;
    o.usuarios = stxt(kIncUsuarios)->Text().toString();
    o.vacaciones = nCheck1[0]->Value();
    o.incapacidades = nCheck1[1]->Value();
    // Stored before any dialog, so the choices are kept even when the user cancels the document.
    VerificadorIncapacidades::guardaOpciones(o);
    if (!nCheck4) {
        VerificadorIncapacidades().imprimir(o);
        devuelve(o);
        return;
    }
    VerificadorIncapacidades::Opciones751 z;
    // Copies just the common part; the edition's own fields keep their initial values until set
    // below.
    static_cast<VerificadorIncapacidades::Opciones&>(z) = o;
    // The first ticked box wins, and with neither ticked no document is asked for.
    z.word = nCheck2->Value()   ? VerificadorIncapacidades::Relacion
             : nCheck3->Value() ? VerificadorIncapacidades::Oficio
                                : VerificadorIncapacidades::SinWord;
    if (z.word != VerificadorIncapacidades::SinWord) {
        // The document's name, then the letter's date and text; a cancel ends here.
        if (!Globales::OpenFile(z.documento, QStringLiteral("Archivos docx (*.docx)|*.docx"), this, QStringLiteral("Guardar archivo docx"))
            || z.documento.trimmed().isEmpty())
            return;
        // Only the letter needs a date and text. A true result from Doit() ends the run before
        // anything is printed, and the panel stays as it was.
        if (z.word == VerificadorIncapacidades::Oficio && UT_IMPRIMEFORMATO::Doit(z.fechaOficio, z.textoOficio)) return;
    }
    VerificadorIncapacidades v;
    if (nCheck4->Value()) v.ReporteZeltamoraHorizontal(z);
    else v.ReporteZeltamora(z);
    devuelve(z);
}

} // namespace kv::reports
