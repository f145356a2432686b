/*
 * Reads authorised vacation or incidence requests from the kiosk database, shows them in a grid,
 * records them locally and marks them as applied in the kiosk. The chosen tab sets m_tipo, which
 * decides the kind of request every action works on, and sincroniza.solicitudes holds the requests
 * that the grid and the printout are drawn from. The numbered buttons all end in nButton1_Click:
 * reading comes first, since the apply, mark and print buttons stay disabled until it finds
 * something. A third tab edits the connection and concept settings, which LoadData and SaveData
 * exchange with the registry entries.
 */
#include "devices/kiosko/KIOSKO_SINCRONIZA.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFileDialog.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/GlobalesArchivos.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/ui/Constructor.h"
#include "devices/kiosko/EmpresasKiosko.h"

#include <QCloseEvent>

namespace kv::devices {

// Creates all the controls first and loads data last: LoadData and cambiaTipo write into the
// boxes, the grid and the buttons, so they must stay after everything they touch has been created.
KIOSKO_SINCRONIZA::KIOSKO_SINCRONIZA(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("KIOSKO_SINCRONIZA"));
    setWindowTitle(QStringLiteral("Importar datos desde Kiosko Paylorn"));
    ui::Constructor b(this);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 120, 11400, 6000,
                            {QStringLiteral("Vacaciones"), QStringLiteral("Incidencias"), QStringLiteral("Configuración")});
    // Vacations and incidences share one page; the tab chosen says which requests it reads.
    QWidget* p = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1"));
    nTabStrip1->setFrame(2, QStringLiteral("Frame1"));
    nUltima = b.etiqueta(p, {"nUltima", "Última sincronización:", 120, 120, 5200});
    nExplica = b.etiqueta(p, {"nExplica", "", 120, 480, 11000, 480});
    nText8 = b.texto(p, {"nText8", nText::Alfabetico, "Período de nómina", 1800, 120, 1080, 4000, 60});
    ntext1[0] = b.texto(p, {"ntext1_7", nText::fecha, "Inicio", 700, 6000, 1080, 2200});
    ntext1[1] = b.texto(p, {"ntext1_8", nText::fecha, "al", 400, 8400, 1080, 1900});
    // Columns 6 and 9 have width 0: llenarGrid keeps the concept number and the company key there,
    // next to the concept text and company name the user sees. The column numbers in llenarGrid
    // depend on this order.
    nGrid2 = b.rejilla(p, QStringLiteral("nGrid2"), 120, 1500, 11000, 3120,
                       {{"Empleado", 60}, {"Nombre", 200}, {"Fecha", 80}, {"Unidades", 60}, {"Concepto", 160}, {"", 0}, {"Sel.", 40},
                        {"Empresa", 120}, {"", 0}});
    nCheck1 = b.casilla(p, {"nCheck1", "Seleccionar todos", 120, 4740, 2400});
    // The first value is the button's action code, the one nButton1_Click switches on. It is not a
    // position: the buttons stand on the page in the order 5, 9, 10, 6.
    const struct {
        int indice;
        const char* caption;
        int x, w;
    } botones[] = {{5, "Leer", 2700, 1100}, {9, "Aplicar", 3900, 1100}, {10, "Cambiar estatus Aplicado", 5100, 2600}, {6, "Imprimir", 7800, 1100}};
    // Slots without a button stay null. Codes 3 to 10 are filled here and on the settings pages
    // below.
    for (nButton*& bt : nBoton) bt = nullptr;
    for (const auto& d : botones) nBoton[d.indice] = b.boton(p, {"", QString::fromUtf8(d.caption), d.x, 4680, d.w, 375});

    p = b.pagina(nTabStrip1, 3, QStringLiteral("Frame2"));
    nTabStrip2 = b.pestanas(p, QStringLiteral("nTabStrip2"), 120, 120, 11000, 3600,
                            {QStringLiteral("Parámetros"), QStringLiteral("Base de datos")});
    p = b.pagina(nTabStrip2, 1, QStringLiteral("Frame3"));
    nText2 = b.texto(p, {"nText2", nText::numeros, "Retardo justificado", 2400, 120, 120, 3400, 3});
    nText7 = b.texto(p, {"nText7", nText::numeros, "Omisión de entrada", 2400, 120, 480, 3400, 3});
    nText10 = b.texto(p, {"nText10", nText::numeros, "Falta por sanción", 2400, 120, 840, 3400, 3});
    nConceptos = b.texto(p, {"nConceptos", nText::Alfabetico, "Conceptos del Kiosko", 2400, 120, 1200, 8000, 30});
    nText6 = b.texto(p, {"nText6", nText::ArchivoLeer, "Archivo", 2400, 120, 1560, 8000, 255});
    nBoton[7] = b.boton(p, {"", "Exportar", 120, 1980, 1300, 375});
    nBoton[8] = b.boton(p, {"", "Presione aquí para generar el layout", 1560, 1980, 4000, 375});
    p = b.pagina(nTabStrip2, 2, QStringLiteral("Frame4"));
    const QList<nText*> base = b.textos(p, {{"", nText::Alfabetico, "Nombre del Servidor SQL", 2400, 120, 120, 5200, 60},
                                            {"", nText::Alfabetico, "Nombre de Base de Datos", 2400, 120, 480, 5200, 255},
                                            {"", nText::Alfabetico, "Inicio de sesión", 2400, 120, 840, 5200, 60},
                                            {"", nText::Alfabetico, "Contraseña", 2400, 120, 1200, 5200, 60}});
    for (int i = 0; i < 4; ++i) nBase[i] = base[i];
    // Typed characters show as asterisks.
    nBase[3]->setPasswordChar(QStringLiteral("*"));
    nBoton[4] = b.boton(p, {"", "Guardar", 120, 1620, 1300, 375});
    nBoton[3] = b.boton(p, {"", "Probar conexión", 1560, 1620, 2000, 375});
    nTabStrip1->FormLoad();
    nTabStrip2->FormLoad();
    b.terminar();
    for (nTabStrip* t : {nTabStrip1, nTabStrip2}) connect(t, &nTabStrip::ResizeEvent, t, &nTabStrip::Resize);
    nText6->setDialogFilter(QStringLiteral("Archivo delimitado por comas *.csv |*.csv|"));
    // Must follow the creation of all eight buttons, since connecting a null one would not work.
    // The code is captured by value, so each button keeps its own number after the loop ends.
    for (int i : {3, 4, 5, 6, 7, 8, 9, 10})
        connect(nBoton[i], &nButton::Click, this, [this, i] { nButton1_Click(i); });
    connect(nTabStrip1, &nTabStrip::Click, this, [this] {
        const int t = nTabStrip1->TabSelected();
        // The settings tab (3) does not change the kind of request. Going from "Vacaciones" to the
        // settings and back therefore keeps the list already read, because m_tipo is still 1; only
        // a real change between 1 and 2 discards it.
        if (t > 2 || t == m_tipo) return;
        // Set before the call, because cambiaTipo asks vacaciones(), which reads m_tipo.
        m_tipo = t;
        cambiaTipo();
    });
    connect(nCheck1, &nCheck::Click, this, [this] {
        // The flag lives in the requests and the grid only mirrors it, so the change is made in
        // the list and the grid is redrawn from it.
        for (auto& s : sincroniza.solicitudes) s.seleccionado = nCheck1->Value();
        llenarGrid();
    });
    LoadData();
    cambiaTipo();
}

bool KIOSKO_SINCRONIZA::vacaciones() const
{
    // Anything other than 2 counts as vacations; 2 is the incidence tab.
    return m_tipo != 2;
}

void KIOSKO_SINCRONIZA::cambiaTipo()
{
    // The requests read belong to the previous kind. They are dropped and the grid emptied, so
    // that they cannot be applied or marked as the other kind.
    sincroniza.solicitudes.clear();
    llenarGrid();
    // Apply, mark and print need a list; a read that finds requests enables them again.
    for (int i : {9, 10, 6}) nBoton[i]->setEnabled(false);
    const bool vac = vacaciones();
    // When no period can be loaded, the boxes keep what they showed before.
    if (sincroniza.cargarPeriodo()) {
        nText8->setText(QString::number(sincroniza.ipno));
        ntext1[0]->setText(sincroniza.inicio);
        ntext1[1]->setText(sincroniza.fin);
    }
    // Each kind has its own last synchronisation date: KIOSKO1FEC for vacations and KIOSKO2FEC for
    // incidences. An empty entry is shown as "Nunca".
    const QString ultima = RutinasAsistencia::RegisterGet(vac ? QStringLiteral("KIOSKO1FEC") : QStringLiteral("KIOSKO2FEC")).trimmed();
    nUltima->setCaption(QStringLiteral("Última sincronización: ") + (ultima.isEmpty() ? QStringLiteral("Nunca") : ultima));
    nExplica->setCaption((vac ? QStringLiteral("Sólo se procesarán las VACACIONES con estatus \"Autorizado\" y que se encuentren dentro del "
                                               "período que se está procesando. ")
                              : QStringLiteral("Sólo se procesarán las INCIDENCIAS con estatus \"Autorizado\" y cuya fecha se encuentre "
                                               "dentro del período que se está procesando."))
                         + QStringLiteral(" Favor de verificar las fechas de inicio y fin del periodo."));
    nCheck1->setVisible(!vac);
    nCheck1->setValue(false);
}

void KIOSKO_SINCRONIZA::LoadData()
{
    // KI_CONTROL is one text split by "|": two flags, server, database, user, sealed password and
    // a final flag. Boxes 0 to 2 therefore take fields 2 to 4. value() returns an empty text for a
    // missing field, so a setting never saved simply leaves the boxes empty.
    const QStringList f = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")).split(QLatin1Char('|'));
    for (int i = 0; i < 3; ++i) nBase[i]->setText(f.value(i + 2).trimmed());
    // The stored password stays out of the window: an empty box keeps it.
    nBase[3]->setText(QString());
    nText2->setText(RutinasAsistencia::RegisterGet(QStringLiteral("KIOSKOCRJ")).trimmed());
    nText7->setText(RutinasAsistencia::RegisterGet(QStringLiteral("ASISCOE")).trimmed());
    nText10->setText(RutinasAsistencia::RegisterGet(QStringLiteral("KIOSKOCFPS")).trimmed());
    nConceptos->setText(RutinasAsistencia::RegisterGet(QStringLiteral("PCGKIOSKO")).trimmed());
}

// Serves both settings buttons: with guardar it stores the settings and then tests the connection,
// without it it only tests what is typed. Server and database are required in both cases, while
// user and password may be empty.
void KIOSKO_SINCRONIZA::SaveData(bool guardar)
{
    if (nBase[0]->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el nombre del Servidor SQL."), kv::vbExclamation);
        nBase[0]->setFocus();
        return;
    }
    if (nBase[1]->Text().toString().trimmed().isEmpty()) {
        kv::MsgBox(QStringLiteral("Debe indicar el nombre de la Base de Datos."), kv::vbExclamation);
        nBase[1]->setFocus();
        return;
    }
    // Read before anything is written, because an empty password box means the stored one (field
    // 5) is to be kept. It is unsealed here so that it can be used in the test and sealed again
    // when saving.
    const QStringList anterior = RutinasAsistencia::RegisterGet(QStringLiteral("KI_CONTROL")).split(QLatin1Char('|'));
    QString clear = nBase[3]->Text().toString();
    if (clear.isEmpty()) clear = kv::kiosko::passwordKiosko(anterior.value(5).trimmed());
    if (guardar) {
        // Sealing comes before the first RegisterPut, so a failure leaves every stored setting as
        // it was.
        QString sellado;
        if (!kv::kiosko::sellarPasswordKiosko(clear, sellado)) {
            kv::MsgBox(QStringLiteral("No fue posible proteger la contraseña."), kv::vbCritical);
            return;
        }
        // The fields are found by position, so this order must match the one LoadData reads and
        // the field 5 used above.
        RutinasAsistencia::RegisterPut(QStringLiteral("KI_CONTROL"),
                                       QStringLiteral("S|S|") + nBase[0]->Text().toString() + QLatin1Char('|') + nBase[1]->Text().toString() +
                                           QLatin1Char('|') + nBase[2]->Text().toString() + QLatin1Char('|') + sellado + QStringLiteral("|1"));
        RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKOCRJ"), nText2->Text().toString());
        RutinasAsistencia::RegisterPut(QStringLiteral("ASISCOE"), nText7->Text().toString());
        RutinasAsistencia::RegisterPut(QStringLiteral("KIOSKOCFPS"), nText10->Text().toString());
        RutinasAsistencia::RegisterPut(QStringLiteral("PCGKIOSKO"), nConceptos->Text().toString());
        // Shows the settings as stored and empties the password box again. The test below is not
        // affected, because it uses the password held in clear.
        LoadData();
    }
    // The test is made with the values in the boxes, so with "Probar conexión" a server can be
    // tried before it is saved.
    kv::kiosko::EmpresaKiosko e;
    e.tipo = QStringLiteral("S");
    e.servidor = nBase[0]->Text().toString().trimmed();
    e.nomina = nBase[1]->Text().toString().trimmed();
    e.usuario = nBase[2]->Text().toString().trimmed();
    e.password = clear;
    nConnection c;
    if (kv::kiosko::abrirKiosko(c, e))
        kv::MsgBox(QStringLiteral("La conexión al servidor fue exitosa."), kv::vbInformation);
    else
        kv::MsgBox(QStringLiteral("No se pudo realizar la conexión al servidor."), kv::vbExclamation);
}

void KIOSKO_SINCRONIZA::llenarGrid()
{
    const auto& l = sincroniza.solicitudes;
    // Row 0 is the heading, so request i is shown in row i + 1. The grid is redrawn whole from the
    // list each time the list or its selection changes.
    nGrid2->setRows(long(l.size()) + 1);
    for (int i = 0; i < l.size(); ++i) {
        const auto& s = l[i];
        const long r = i + 1;
        nGrid2->setTextMatrix(r, 1, qlonglong(s.empleado));
        nGrid2->setTextMatrix(r, 2, s.nombre);
        nGrid2->setTextMatrix(r, 3, s.fecha.toString(QStringLiteral("dd/MM/yyyy")));
        nGrid2->setTextMatrix(r, 4, s.unidades);
        nGrid2->setTextMatrix(r, 5, s.texto);
        nGrid2->setTextMatrix(r, 6, qlonglong(s.concepto));
        nGrid2->setTextMatrix(r, 7, s.seleccionado ? QStringLiteral("Sí") : QStringLiteral("No"));
        nGrid2->setTextMatrix(r, 8, s.empresa);
        nGrid2->setTextMatrix(r, 9, qlonglong(s.empresaClave));
    }
}

void KIOSKO_SINCRONIZA::nButton1_Click(int index)
{
    // Taken once, so that the question, the transfer and the closing message all speak of the same
    // kind of request.
    const bool vac = vacaciones();
    switch (index) {
    case 3:
    case 4:
        SaveData(index == 4);
        return;
    case 5:
    case 10: {
        // Marking as applied changes data in the kiosk, so it is confirmed first, with "No" as the
        // default button. Plain reading asks nothing.
        if (index == 10) {
            const QString q = (vac ? QStringLiteral("Las vacaciones que corresponden al período ")
                                   : QStringLiteral("Las incidencias que corresponden al período ")) +
                              QStringLiteral("\n del ") + sincroniza.inicio.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" al ") +
                              sincroniza.fin.toString(QStringLiteral("dd/MM/yyyy")) +
                              QStringLiteral("\n cambiarán a estatus \"Aplicado\" en KioskoPaylorn, ¿ desea continuar ?.");
            if (kv::MsgBox(q, kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) != kv::vbYes) return;
        }
        // One call serves both buttons, and the second argument says whether the requests are also
        // marked as applied. Either way the list may have changed, so the grid, the buttons and
        // the check box are brought up to date from it.
        const int n = sincroniza.TraspasaIncidencias(vac, index == 10);
        llenarGrid();
        const bool hay = !sincroniza.solicitudes.isEmpty();
        for (int i : {9, 10, 6}) nBoton[i]->setEnabled(hay);
        nCheck1->setValue(hay);
        QString texto = vac ? QStringLiteral(" vacación(es) encontrada(s).") : QStringLiteral(" incidencia(s) encontrada(s).");
        if (index == 10)
            texto = vac ? QStringLiteral(" vacación(es) se cambiaron a estatus \"Aplicado\" en KioskoPaylorn.")
                        : QStringLiteral(" incidencia(s) se cambiaron a estatus \"Aplicado\" en KioskoPaylorn.");
        kv::MsgBox(QStringLiteral("Proceso terminado. \n") + QString::number(n) + texto, kv::vbInformation);
        // Read again after the transfer, so the label shows the date stored now and not the one
        // loaded when the tab was chosen.
        const QString ultima =
            RutinasAsistencia::RegisterGet(vac ? QStringLiteral("KIOSKO1FEC") : QStringLiteral("KIOSKO2FEC")).trimmed();
        nUltima->setCaption(QStringLiteral("Última sincronización: ") + (ultima.isEmpty() ? QStringLiteral("Nunca") : ultima));
        return;
    }
    case 9:
        // Vacations are applied at once, without a question; incidences pass two checks first.
        if (vac) {
            sincroniza.AplicarVacaciones();
        } else {
            // A sanction absence code in the box needs a payroll concept to be recorded under.
            // With 12 in nText10 and CSANCION at 0 nothing is applied and the focus goes to the
            // box; with the box empty or 0 the check does not apply.
            if (RutinasAsistencia::lVal(nText10->Text().toString()) > 0 &&
                RutinasAsistencia::lVal(RutinasAsistencia::RegisterGet(QStringLiteral("CSANCION"))) == 0) {
                kv::MsgBox(QStringLiteral("No se ha configurado el concepto falta por sanción en Parámetros del sistema, Conceptos."),
                           kv::vbExclamation);
                nText10->setFocus();
                return;
            }
            // The default button is the second one, so pressing Enter by habit does not record
            // anything.
            if (kv::MsgBox(QStringLiteral("Está seguro de registrar en Kronvale los conceptos de la lista que están seleccionados."),
                           kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) != kv::vbYes)
                return;
            sincroniza.AplicarIncidencias();
        }
        kv::MsgBox(QStringLiteral("Proceso terminado."), kv::vbInformation);
        nBoton[10]->setEnabled(true);
        return;
    case 6:
        Listado();
        return;
    case 7:
        sincroniza.importaSupervisores(nText6->Text().toString());
        return;
    case 8: {
        const QString f = nFileDialog::getSaveFileName(this, QString(), QStringLiteral("tblUsuariosSupervisores.csv"),
                                                       QStringLiteral("Archivo delimitado por comas csv (*.csv)"));
        // An empty name means the dialog was cancelled. The offer to open the file is made only
        // after the export reports success.
        if (f.isEmpty() || !sincroniza.exportaSupervisores(f)) return;
        if (kv::MsgBox(QStringLiteral("La exportación finalizo correctamente, ¿ desea abrir el archivo ?."),
                       kv::vbYesNo | kv::vbQuestion | kv::vbDefaultButton2) == kv::vbYes)
            Globales::AbreConSistema(f);
        return;
    }
    default:
        return;
    }
}

void KIOSKO_SINCRONIZA::Listado()
{
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.Titulo((vacaciones() ? QStringLiteral("Listado de vacaciones leidas en Kiosko Paylorn")
                           : QStringLiteral("Listado de incidencias leidas en Kiosko Paylorn")));
    p.AgregaEncabezado(QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")));
    p.AgregaEncabezado(QStringLiteral(" Empleado  Nombre                                    Fecha    Unidaddes   Concepto                 Seleccionado"));
    // Selected and unselected requests are both printed, and the last column tells them apart.
    for (const auto& s : sincroniza.solicitudes) {
        if (s.nombre.isEmpty()) continue;
        p.ImprimeNumero(double(s.empleado), 9);
        // Name and concept are cut to their printed width so that they stay inside the columns of
        // the heading above.
        p.Imprime(s.nombre.left(40), 40, 11);
        p.Imprime(s.fecha.toString(QStringLiteral("dd/MM/yyyy")), 12, 52);
        p.ImprimeNumero(s.unidades, 8, 2, false, false, 64);
        p.Imprime(s.texto.left(25), 25, 75);
        p.Imprime(s.seleccionado ? QStringLiteral("Sí") : QStringLiteral("No"), 4, 101);
        p.SaltoLinea();
    }
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total: ") + QString::number(sincroniza.solicitudes.size()) + QStringLiteral(" conceptos."));
    p.TerminaReporte();
}

void KIOSKO_SINCRONIZA::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}

} // namespace kv::devices
