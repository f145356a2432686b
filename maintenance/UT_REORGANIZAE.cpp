/*
 * Gives an employee a new number inside the open database, or moves him to another company's
 * database, one at a time from the first tab or as a list of pairs from the second. Trabajo picks
 * the mode by the selected tab and calls TraspasaEmpleado once per employee; that method checks
 * the numbers, resolves the target, asks for confirmation and hands the data work to
 * RenumeraEmpleado or TraspasaABase. The company lists are filled from the menu file, which
 * Trabajo reads again on each run. m_listaConfirmada carries the user's answer from one pair of a
 * list to the next.
 */
#include "maintenance/UT_REORGANIZAE.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nFileDialog.h"
#include "controls/nFrame.h"
#include "controls/nGrid.h"
#include "controls/nLabel.h"
#include "controls/nTabStrip.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/Sql.h"
#include "core/clsIni.h"
#include "core/ui/Constructor.h"
#include "maintenance/Renumera.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProgressBar>

using namespace kv::maintenance;

namespace {
// Item data of the "Local" entry in both company lists. TraspasaEmpleado compares against it to
// know that the target is the open database, so the entry and the test must share this constant.
const QString kLocalReo = QStringLiteral("LOCAL");

// Whether a company of the menu keeps its data in the open company's database.
bool reo_esLaAbierta(const clsIni& menu, int i)
{
    nConnection& c = kv::cnn();
    const int motor = menu.Data(i, clsIni::Servidor).toInt();
    if (motor != c.provider()) return false;
    const QString base = menu.Data(i, clsIni::BaseDatos).trimmed();
    // SQLite bases are compared as files, since one file can be written as different paths.
    // canonicalFilePath gives an empty string for a file that does not exist, so the isEmpty test
    // keeps two missing files from passing as the same database.
    if (motor == nProviderSqlite) {
        const QString a = QFileInfo(base).canonicalFilePath(), b = QFileInfo(c.databaseName()).canonicalFilePath();
        return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
    }
    return base.compare(c.databaseName(), Qt::CaseInsensitive) == 0;
}

// Goes through double, so decimals are cut off: 12.7 becomes 12. Empty or non-numeric text gives
// 0, which TraspasaEmpleado refuses as a new number.
qint64 reo_numero(nText* t)
{
    return qint64(t->Text().toDouble());
}

// Option 2 is the transfer to another database; any other index, a list with nothing selected
// included, counts as 1, renumbering.
int reo_opcion(nText* t)
{
    return t->ListIndex() == 2 ? 2 : 1;
}
} // namespace

UT_REORGANIZAE::UT_REORGANIZAE(QWidget* parent)
    : VentanaMantenimiento(QStringLiteral("UT_REORGANIZAE"), EstiloBitacora::Respaldo, parent)
{
    setWindowTitle(QStringLiteral("Kronvale"));
    ui::Constructor b(this);
    ponCaption(b, QStringLiteral("Reorganizar / Traspasar empleados"), 120, 60, 7200);
    nTabStrip1 = b.pestanas(this, QStringLiteral("nTabStrip1"), 120, 420, 7200, 4080,
                            {QStringLiteral("Por empleado"), QStringLiteral("Por Grupo")});
    Frame1 = b.pagina(nTabStrip1, 1, QStringLiteral("Frame1"));
    Frame2 = b.pagina(nTabStrip1, 2, QStringLiteral("Frame2"));
    const QStringList opciones = {QStringLiteral("Reorganizar empleados"), QStringLiteral("Traspasar a otra base de datos")};

    // Tab 1: one employee.
    nText2 = b.texto(Frame1, {QStringLiteral("nText2"), nText::ComboList, QStringLiteral("Seleccione la opción"), 1800, 120, 120, 6300});
    nFrame1 = b.marco(Frame1, {QStringLiteral("nFrame1"), QStringLiteral("Entrada"), 120, 540, 6900, 720});
    ntext1[0] = b.texto(nFrame1, {QStringLiteral("ntext1(0)"), nText::numeros, QStringLiteral("Empleado"), 1000, 120, 300, 2400, 9});
    lblNombre = b.etiqueta(nFrame1, {QStringLiteral("lblNombre"), QString(), 2640, 300, 4100});
    Check1[0] = b.casilla(Frame1, {QStringLiteral("Check1(0)"), QStringLiteral("Eliminar empleado de la base de datos"), 120, 1380, 4500});
    Check1[1] = b.casilla(Frame1, {QStringLiteral("Check1(1)"), QStringLiteral("Dar de baja histórico"), 120, 1680, 4500});
    nFrame2 = b.marco(Frame1, {QStringLiteral("nFrame2"), QStringLiteral("Salida"), 120, 2040, 6900, 720});
    ntext1[1] = b.texto(nFrame2, {QStringLiteral("ntext1(1)"), nText::numeros, QStringLiteral("Empleado"), 1000, 120, 300, 2400, 9});
    ntext1[2] = b.texto(nFrame2, {QStringLiteral("ntext1(2)"), nText::ComboList, QStringLiteral("Empresa"), 1000, 120, 300, 6300});

    // Tab 2: a list of pairs.
    nText4 = b.texto(Frame2, {QStringLiteral("nText4"), nText::ComboList, QStringLiteral("Seleccione la opción"), 1800, 120, 120, 6300});
    nFrame3 = b.marco(Frame2, {QStringLiteral("nFrame3"), QStringLiteral("Base de datos"), 120, 540, 6900, 660});
    ntext1[4] = b.texto(nFrame3, {QStringLiteral("ntext1(4)"), nText::ComboList, QStringLiteral("Empresa"), 1000, 120, 270, 6300});
    nGridPares = b.rejilla(Frame2, QStringLiteral("nGrid1"), 120, 1320, 4200, 1680,
                           {{QStringLiteral("No. Entrada"), 110}, {QStringLiteral("No. Salida"), 110}});
    nGridPares->setAllowEdit(true);
    nGridPares->setAllowInsert(true);
    nButton1Csv = b.boton(Frame2, {QStringLiteral("nButton1"), QStringLiteral("Cargar desde CSV"), 4440, 1320, 2580});
    nLabel1 = b.etiqueta(Frame2, {QStringLiteral("nLabel1"),
                                  QStringLiteral("Capture los empleados en la lista o cárguelos desde un archivo CSV con 2 columnas."),
                                  4440, 1800, 2580, 1200});
    Check1[2] = b.casilla(Frame2, {QStringLiteral("Check1(2)"), QStringLiteral("Eliminar empleado de la base de datos"), 120, 3120, 4500});

    Label2 = b.etiqueta(this, {QStringLiteral("Label2"), QString(), 120, 4620, 7200});
    Pb = new QProgressBar(this);
    Pb->setObjectName(QStringLiteral("Pb"));
    Pb->setGeometry(ui::px(120), ui::px(4920), ui::px(7200), ui::px(240));
    Pb->setTextVisible(false);
    ponBotones(b, 4020, 5280, 1590, QStringLiteral("Command1"));
    terminar(b);
    nTabStrip1->FormLoad();

    // The items take positions 1 and 2 in the order of opciones, and reo_opcion relies on that
    // order: "Traspasar a otra base de datos" has to stay second.
    for (nText* t : {nText2, nText4})
        for (int i = 0; i < opciones.size(); ++i) t->AddItem(opciones.at(i), i + 1, i + 1);
    // The lists get their first values before any signal is connected, so the handlers below do
    // not run during the filling; opcionCambio is therefore called by hand to set the first
    // visibility.
    nText2->setListIndex(1);
    nText4->setListIndex(1);
    cargaEmpresas();
    opcionCambio();

    connect(nTabStrip1, &nTabStrip::Click, this, [this] { (nTabStrip1->TabSelected() == 2 ? nText4 : nText2)->setFocus(); });
    connect(nText2, &nText::Modificado, this, [this] { opcionCambio(); });
    // The second tab's option is copied to the first, but not the other way round: changing nText2
    // leaves nText4 as it was.
    connect(nText4, &nText::Modificado, this, [this] {
        nText2->setListIndex(nText4->ListIndex());
        opcionCambio();
    });
    // Both company lists are filled by the same loop in cargaEmpresas, so one index means the same
    // company in each. This copy is one-way too.
    connect(ntext1[4], &nText::Modificado, this, [this] { ntext1[2]->setListIndex(ntext1[4]->ListIndex()); });
    // Each change of the input number overwrites the output number, so a different output number
    // must be typed after it. When the target is another database the output box is hidden and the
    // employee keeps his number.
    connect(ntext1[0], &nText::Modificado, this, [this] {
        ntext1[1]->setText(ntext1[0]->Text());
        if (kv::hasCompanyConnection()) lblNombre->setCaption(nombreDesc(kv::cnn(), reo_numero(ntext1[0])).nombre);
    });
    connect(nButton1Csv, &nButton::Click, this, [this] {
        const QString f = nFileDialog::getOpenFileName(this, QStringLiteral("Buscar archivo Csv"), QString(),
                                                       QStringLiteral("Archivos CSV (*.csv)"));
        if (!f.isEmpty() && QFileInfo::exists(f)) leerCsv(f);
    });
}

// The constructor has already filled the lists from the previous m_menu; they are filled again
// here, which puts both selections back to "Local".
void UT_REORGANIZAE::setMenu(const QString& archivo)
{
    m_menu = archivo;
    cargaEmpresas();
}

void UT_REORGANIZAE::cargaEmpresas()
{
    clsIni menu;
    menu.ReadFile(m_menu);
    // Boxes 2 and 4 are the company lists of the two tabs. The item data is the company's name,
    // not its position, because Trabajo reads the menu file anew and TraspasaEmpleado looks the
    // company up by name.
    for (int k : {2, 4}) {
        nText* t = ntext1[size_t(k)];
        t->Clear();
        t->AddItem(QStringLiteral("Local"), 0, kLocalReo);
        for (int i = 1; i <= menu.Count(); ++i) t->AddItem(menu.Data(i, clsIni::Nombre), i, menu.Data(i, clsIni::Nombre));
        t->setListIndex(1);
    }
}

// On the first tab the output number and the company list take the same place in the frame, so
// exactly one of them is shown. The second tab's company frame follows its own option.
void UT_REORGANIZAE::opcionCambio()
{
    const bool otraBase = reo_opcion(nText2) == 2;
    ntext1[1]->setVisible(!otraBase);
    ntext1[2]->setVisible(otraBase);
    nFrame3->setVisible(reo_opcion(nText4) == 2);
}

// Replaces the pairs in the grid with those of the file. A message from the reader ends the load
// and leaves the grid untouched, while the entries in errores are only shown one by one and the
// pairs that were read still go in.
void UT_REORGANIZAE::leerCsv(const QString& archivo)
{
    const ListaEmpleados l = kv::maintenance::leerCsv(archivo);
    if (!l.mensaje.isEmpty()) {
        kv::MsgBox(l.mensaje, kv::vbInformation, windowTitle());
        return;
    }
    if (!l.ok) return;
    for (const QString& e : l.errores) kv::MsgBox(e, kv::vbExclamation, windowTitle());
    nGridPares->setReDraw(false);
    nGridPares->setRows(l.pares.size());
    for (int i = 0; i < l.pares.size(); ++i) {
        // Pairs count from 0 and grid rows from 1: pares.at(0) goes to row 1, with the input
        // number in column 1 and the output number in column 2.
        nGridPares->setTextMatrix(i + 1, 1, l.pares.at(i).entrada);
        nGridPares->setTextMatrix(i + 1, 2, l.pares.at(i).salida);
    }
    nGridPares->setReDraw(true);
}

void UT_REORGANIZAE::avisos(const QStringList& lista)
{
    for (const QString& a : lista) AgregaInfo(a, QString());
}

// Does the work of the start button. The single mode returns true whatever became of the employee,
// since TraspasaEmpleado has already told the user; the list mode returns false when there is
// nothing to do or the user cancels.
bool UT_REORGANIZAE::Trabajo()
{
    if (!kv::hasCompanyConnection()) return false;
    clsIni menu;
    menu.ReadFile(m_menu);
    if (nTabStrip1->TabSelected() != 2) {
        // The zeros are placeholders: with deLista false, TraspasaEmpleado takes both numbers from
        // the boxes of the first tab.
        TraspasaEmpleado(menu, 0, 0, false, Check1[0]->Value(), ntext1[2]->ItemData(ntext1[2]->ListIndex()).toString(), reo_opcion(nText2));
        return true;
    }
    // Cleared on every run, so that an OK given for an earlier list does not cover this one.
    m_listaConfirmada = false;
    // A pair still being typed is part of the list: its row ends as Tab would end it.
    if (!nGridPares->endOpenRow()) return false;
    const long filas = nGridPares->Rows();
    if (filas <= 0) {
        kv::MsgBox(QStringLiteral("No ha capturado empleados en la lista. Por favor captúrelos uno por uno o importe una lista desde un "
                                  "archivo separado por comas (.csv)."),
                   kv::vbInformation, windowTitle());
        return false;
    }
    const QString empresa = ntext1[4]->ItemData(ntext1[4]->ListIndex()).toString();
    // The delete box of either tab is enough to ask for deletion, even when the list is the one
    // running.
    const bool eliminar = Check1[2]->Value() || Check1[0]->Value();
    for (long i = 1; i <= filas; ++i) {
        const qint64 viejo = qint64(nGridPares->TextMatrix(i, 1).toDouble());
        const qint64 nuevo = qint64(nGridPares->TextMatrix(i, 2).toDouble());
        // Rows with a blank, non-numeric or negative cell are passed over without a message. This
        // holds for transfers to another database too: the pair 15 and blank is skipped, although
        // the output number would not be used there.
        if (viejo <= 0 || nuevo <= 0) continue;
        // Only a refused confirmation stops the list. A pair that fails has shown its own message
        // and returns Sigue, so the next one is still tried.
        if (TraspasaEmpleado(menu, viejo, nuevo, true, eliminar, empresa, reo_opcion(nText4)) == Fin::TerminaLista) return false;
    }
    kv::MsgBox(QStringLiteral("Traspaso TERMINADO."), kv::vbInformation, windowTitle());
    return true;
}

// Handles one employee from checks to final message. Sigue means only that a list may go on, and
// is returned after success, refusal and failure alike; TerminaLista comes from the list's
// confirmation alone.
UT_REORGANIZAE::Fin UT_REORGANIZAE::TraspasaEmpleado(const clsIni& menu, qint64 viejo, qint64 nuevo, bool deLista, bool eliminar,
                                                     const QString& empresa, int opcion)
{
    if (!deLista) {
        viejo = reo_numero(ntext1[0]);
        nuevo = reo_numero(ntext1[1]);
    }
    if (nuevo == 0) {
        kv::MsgBox(QStringLiteral("El número de trabajador debe ser diferente de cero."), kv::vbExclamation, windowTitle());
        return Fin::Sigue;
    }
    // Equal numbers are refused only for option 1; a move to another company normally keeps the
    // number. In a list the message names the employee, because the user cannot otherwise tell
    // which pair it speaks of.
    if (opcion == 1 && viejo == nuevo) {
        if (deLista)
            kv::MsgBox(QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes. El trabajador %1 no será traspasado.")
                           .arg(viejo),
                       kv::vbExclamation, windowTitle());
        else
            kv::MsgBox(QStringLiteral("El número de trabajador de entrada y salida deben ser diferentes"), kv::vbInformation,
                       QStringLiteral("Mensaje del sistema"));
        return Fin::Sigue;
    }
    // The target: the open database, or another company's.
    int entrada = 0;
    // entrada is the target's position in the menu, and 0 stands for the open database. A company
    // whose data is in the open database is also set to 0, so it is renumbered in place and not
    // opened a second time as its own target.
    if (opcion == 2 && empresa.compare(kLocalReo, Qt::CaseInsensitive) != 0) {
        entrada = menu.Find(empresa);
        if (entrada > 0 && reo_esLaAbierta(menu, entrada)) entrada = 0;
    }
    const QString base = entrada > 0 ? menu.Data(entrada, clsIni::BaseDatos) : QString();
    // Another database keeps the employee's number: the pair 15 and 20 arrives there as 15, not
    // 20.
    if (entrada > 0) nuevo = viejo;
    Pb->setMaximum(entrada > 0 ? 61 : 31);
    Pb->setValue(0);

    // The second button, Cancel, is the default, so pressing Enter without reading changes
    // nothing.
    const int pregunta = kv::vbOKCancel | kv::vbQuestion | kv::vbDefaultButton2;
    if (!deLista) {
        const QString texto = entrada > 0 ? QStringLiteral("Se traspasará empleado %1 a %2").arg(viejo).arg(base)
                                          : QStringLiteral("Se traspasará empleado %1 como número %2").arg(viejo).arg(nuevo);
        // A single employee is confirmed every time. A list within the open database is confirmed
        // once, at the first pair that gets this far, and a list going to another database is not
        // asked about at all.
        if (kv::MsgBox(texto, pregunta, windowTitle()) != kv::vbOK) return Fin::Sigue;
    } else if (entrada == 0 && !m_listaConfirmada) {
        if (kv::MsgBox(QStringLiteral("Se traspasarán los empleados indicados en la columna No. Entrada a su nuevo número indicado en la "
                                      "columna No. Salida"),
                       pregunta, windowTitle())
            != kv::vbOK)
            return Fin::TerminaLista;
        m_listaConfirmada = true;
    }

    OpcionesRenumera o;
    o.eliminar = eliminar;
    // Called back by the data routines as they advance. The value is held at the maximum in case
    // more steps are reported than the bar was set for, and processEvents lets the label and bar
    // repaint while this method still holds the thread.
    o.estado = [this](const QString& texto) {
        Label2->setCaption(texto);
        Pb->setValue(qMin(Pb->maximum(), Pb->value() + 1));
        QCoreApplication::processEvents();
    };
    ResultadoRenumera r;
    if (entrada > 0) {
        // The target connection is local to this block, so a list opens it anew for each pair. If
        // it cannot be opened, nothing has been moved yet and the list goes on.
        nConnection destino;
        // An SQLite target needs only its file; any other engine needs the server, user and
        // password from the menu entry as well.
        const bool abierta = menu.Data(entrada, clsIni::Servidor).toInt() == nProviderSqlite
                                 ? Sql::OpenAccess(destino, base)
                                 : Sql::OpenSQL(destino, menu.Data(entrada, clsIni::Ubicacion), base, menu.Data(entrada, clsIni::Usuario),
                                                menu.Data(entrada, clsIni::Clave));
        if (!abierta) {
            kv::MsgBox(QStringLiteral("No se pudo abrir la base de datos ") + base, kv::vbExclamation, windowTitle());
            return Fin::Sigue;
        }
        AgregaInfo(QStringLiteral("Empleado %1").arg(viejo), base);
        r = TraspasaABase(kv::cnn(), destino, viejo, o);
    } else {
        AgregaInfo(QStringLiteral("Empleado %1").arg(viejo), QString::number(nuevo));
        r = RenumeraEmpleado(kv::cnn(), viejo, nuevo, o);
    }
    // Logged before the result is examined, so the notices stay in the log even when the transfer
    // is refused or fails.
    avisos(r.avisos);
    // These three clashes cancel the transfer and have their own text. The number is passed to it
    // only in a list, where several employees are involved; any other value of choque is left to
    // the ok test below.
    if (r.choque == AmbosVigentes || r.choque == AmbosDeBaja || r.choque == OtroNombre) {
        AgregaInfo(TextoChoque(r.choque), QString());
        kv::MsgBox(TextoChoque(r.choque, deLista ? viejo : 0), kv::vbExclamation, QStringLiteral("Traspaso cancelado"));
        return Fin::Sigue;
    }
    if (!r.ok) {
        AgregaInfo(r.mensaje, QString());
        kv::MsgBox(r.mensaje, kv::vbExclamation, windowTitle());
        return Fin::Sigue;
    }
    // A run may report fewer steps than the maximum, so a successful one fills the bar here.
    Pb->setValue(Pb->maximum());
    if (!r.mensaje.isEmpty()) {
        AgregaInfo(r.mensaje, QString());
        // An employee an interrupted run had moved: the list goes on with a line in the log.
        if (!r.yaEstaba) kv::MsgBox(r.mensaje, kv::vbExclamation, windowTitle());
        else if (!deLista) kv::MsgBox(r.mensaje, kv::vbInformation, windowTitle());
    }
    // A list shows this box once, from Trabajo after the last pair.
    if (!deLista) kv::MsgBox(QStringLiteral("Traspaso TERMINADO."), kv::vbInformation, windowTitle());
    return Fin::Sigue;
}
