/*
 * Imports a workbook of incidences into the database from a small window. The start button runs
 * IMPORTAR, which gives an ImportadorHoja callbacks into this window (cancel check, stage texts,
 * employees not found, row writing) and hands it to LectorInstrucciones, which reads the book. No
 * thread is involved: the callbacks process events, so the second button can set m_cancelar while
 * IMPORTAR is still on the stack, and m_corriendo decides whether that button cancels or closes.
 * ocupados and noExistentes gather report lines during the run; IMPORTAR prints the first,
 * imprimirNoExistentes the second.
 */
#include "payroll/capture/UT_IMPORTANE.h"

#include "controls/nButton.h"
#include "controls/nCheck.h"
#include "controls/nLabel.h"
#include "controls/nText.h"
#include "core/Db.h"
#include "core/MsgBox.h"
#include "core/RutinasAsistencia.h"
#include "core/mEngine.h"
#include "core/sPrinter.h"
#include "core/tUsuarios.h"
#include "core/ui/Constructor.h"
#include "core/ui/KeyPress.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLocale>

using kv::payroll::RenglonHoja;

namespace {

const QString kImpModulo = QStringLiteral("UT_IMPORTANE");

} // namespace

UT_IMPORTANE::UT_IMPORTANE(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("UT_IMPORTANE"));
    setWindowTitle(QStringLiteral("Importación de nóminas desde Excel."));
    ui::Constructor b(this);
    b.etiqueta(this, {"lblTitulo", "Importación de incidencias desde excel", 120, 120, 6000});
    RtxtBox1 = b.texto(this, {"RtxtBox1", nText::ArchivoLeer, "Archivo de entrada", 1700, 120, 500, 7200, 250});
    RtxtBox1->setDialogFilter(QStringLiteral("Archivos de excel (*.xls;*.xlsx)|*.xls;*.xlsx"));
    nCheck3 = b.casilla(this, {"nCheck3", "Listar empleados no existentes", 120, 900, 4000});
    // The import's stages: shown once it writes them, not as empty bars before.
    for (int i = 0; i < 3; ++i) {
        Label2[i] = b.etiqueta(this, {QStringLiteral("Label2_%1").arg(i), "", 120, 1250 + i * 300, 7200});
        Label2[i]->hide();
    }
    Command1[1] = b.boton(this, {"Command1_1", "Iniciar", 4900, 2300, 1200, 360});
    Command1[2] = b.boton(this, {"Command1_2", "Cerrar", 6150, 2300, 1200, 360});
    b.terminar();
    RutinasAsistencia::KeyPress(this);
    // Offers again the last workbook used, which IMPORTAR stores under this same key.
    RtxtBox1->setText(RutinasAsistencia::RegisterGet(QStringLiteral("XLSIMP")));

    connect(Command1[1], &nButton::Click, this, [this] {
        // Disabled for the whole run because the callbacks process events: a second click would
        // otherwise start another import inside the first.
        Command1[1]->setEnabled(false);
        Command1[2]->setCaption(QStringLiteral("Cancelar"));
        IMPORTAR();
        Command1[1]->setEnabled(true);
        Command1[2]->setCaption(QStringLiteral("Cerrar"));
        // With the box ticked the missing employees were gathered instead of announced one by one,
        // so they are printed here and the window closes, however the import ended. Unticked, the
        // window stays open for another book.
        if (nCheck3->Value()) {
            imprimirNoExistentes();
            close();
        }
    });
    connect(Command1[2], &nButton::Click, this, [this] {
        // During a run the button only raises the flag; the cancelado callback passes it on the
        // next time it is asked.
        if (m_corriendo) m_cancelar = true;
        else close();
    });
}

bool UT_IMPORTANE::escribir(const RenglonHoja& r, int usuario, QStringList& ocupados)
{
    // The reading writes the whole book in one transaction and tells a refusal with the
    // database's words once it is taken back: no statement here stops on a box of its own.
    nConnection& c = kv::cnn();
    const QDateTime ahora = QDateTime::currentDateTime();
    // The zero date, which stands for "no date". QDate takes it as a valid day, so isValid alone
    // would let it through.
    const QDate cero(1899, 12, 30);
    // Kept apart from ocupados until the row has been written, so a row that is taken back leaves
    // no report lines behind.
    QStringList lineas;
    const bool ok = kv::inTransaction(c, [&] {
        // The index is the concept number itself, stored below as INC_CONCVE.
        for (int n = 1; n <= 300; ++n) {
            const kv::payroll::ValorConcepto& v = r.conceptos[n];
            // An amount alone is written too, with no units: the incidence and the day's mark are
            // what this import is for.
            if (!v.fecha.isValid() || v.fecha == cero || !v.tieneValor()) continue;
            // Both ends of a range are days of the incidence.
            const QDate fin = (v.fechaFin.isValid() && v.fechaFin != cero && v.fechaFin > v.fecha) ? v.fechaFin : v.fecha;
            // From 3 to 5 March this writes three days: 3, 4 and 5. A missing, zero or earlier end
            // date leaves fin equal to fecha, which gives one day.
            for (QDate d = v.fecha; d <= fin; d = d.addDays(1)) {
                nRecordset rs = c.open(QStringLiteral("SELECT INC_EMPCVE FROM [REGISTRO INCIDENCIAS] WHERE INC_EMPCVE = ? AND INC_FECHA = ?"),
                                       {qlonglong(r.empleado), d});
                if (!rs.ok()) return false;
                // A day with an incidence keeps it whatever its concept, and its movement row is
                // not touched. This also settles two concepts of the same row on one day: the
                // lower number is written first and the other is reported.
                if (!rs.eof()) {
                    lineas << QStringLiteral("El empleado ") + QString::number(r.empleado) + QStringLiteral(" tiene incidencia de día el ") +
                                  QLocale().toString(d, QLocale::ShortFormat);
                    continue;
                }
                // The order follows the placeholders of the insert; INC_REG is the literal 1 in
                // the SQL, so it has no value here.
                const QVariantList valores{qlonglong(r.empleado), d, n, v.comentario.trimmed(), v.documento.trimmed(),
                                           RutinasAsistencia::FNredo2(v.unidades), usuario, ahora};
                if (c.execute(QStringLiteral("INSERT INTO [REGISTRO INCIDENCIAS] (INC_EMPCVE, INC_FECHA, INC_REG, INC_CONCVE, INC_COMENTARIO, "
                                             "INC_DOCTO, INC_VALOR, INC_USUARIO, INC_MODIFICADO, INC_HINICIO, INC_HFIN, INC_TIEMPO, INC_TIPO) "
                                             "VALUES (?,?,1,?,?,?,?,?,?,0,0,0,0)"),
                              valores) <= 0)
                    return false;
                // The count of updated rows decides what follows: negative is a failure, zero
                // means the day has no movement row yet and one is inserted with just the mark,
                // and above zero the mark is already set.
                const long dia = c.execute(QStringLiteral("UPDATE [REGISTRO MOVIMIENTOS] SET Reg_esPEsp = 1 WHERE REG_EMPCVE = ? AND REG_FCH = ?"),
                                           {qlonglong(r.empleado), d});
                if (dia < 0) return false;
                if (dia == 0 && c.execute(QStringLiteral("INSERT INTO [REGISTRO MOVIMIENTOS] (REG_FCH, REG_EMPCVE, Reg_esPEsp) VALUES (?,?,1)"),
                                          {d, qlonglong(r.empleado)}) <= 0)
                    return false;
            }
        }
        return true;
    });
    if (ok) ocupados << lineas;
    return ok;
}

void UT_IMPORTANE::IMPORTAR()
{
    m_cancelar = false;
    m_corriendo = true;
    ocupados.clear();
    noExistentes.clear();
    int modoRfc = 1, modoEmp = 1;
    const int usuario = Usuario().USER_ID;
    kv::payroll::ImportadorHoja imp;
    imp.modulo = kImpModulo;
    imp.iniFin = true;
    // Events are processed before the flag is read, so a click still waiting in the queue counts
    // at this very check.
    imp.cancelado = [this] {
        QApplication::processEvents();
        return m_cancelar;
    };
    imp.estado = [this](int i, const QString& t) {
        Label2[i]->setCaption(t);
        Label2[i]->setVisible(!t.isEmpty());
        QApplication::processEvents();
    };
    imp.rfcFaltante = [&](const QString& rfc) {
        if (nCheck3->Value()) noExistentes << QStringLiteral("RFC ") + rfc + QStringLiteral(" - No existe");
        else RutinasAsistencia::SendErrMsg(QStringLiteral("Empleado  con RFC '") + rfc +
                                               QStringLiteral("' no traspasado por no existir en el catálogo de empleados."),
                                           modoRfc);
    };
    // The number is padded to nine characters so the printed column lines up: 1234 gets five
    // spaces before it.
    imp.empleadoFaltante = [&](long e) {
        if (nCheck3->Value()) noExistentes << QString::number(e).rightJustified(9) + QStringLiteral(" - No existe");
        else RutinasAsistencia::SendErrMsg(QStringLiteral("Empleado ") + QString::number(e) +
                                               QStringLiteral(" no traspasado por no existir en el catálogo de empleados."),
                                           modoEmp);
    };
    // The callbacks refer to locals of this method, such as usuario, so imp must not outlive the
    // call.
    imp.escribir = [&](const RenglonHoja& r) { return escribir(r, usuario, ocupados); };
    const QString archivo = RtxtBox1->Text().toString();
    // Remembered only when the file exists, so a mistyped path does not replace the last usable
    // one.
    if (!archivo.trimmed().isEmpty() && QFileInfo(archivo).isFile()) RutinasAsistencia::RegisterPut(QStringLiteral("XLSIMP"), archivo);
    resultado = kv::payroll::LectorInstrucciones(imp).leer(archivo, windowTitle());
    // Cleared before the report and the closing message, so that from here on the second button
    // closes again instead of raising a flag nobody reads.
    m_corriendo = false;
    // Stored whole or not at all: a cancelled or refused book left no incidence to report.
    if (resultado.fin != kv::payroll::ResultadoHoja::Terminada) ocupados.clear();
    // These, and a refused book (nothing stored), were told by the reading.
    if (resultado.fin == kv::payroll::ResultadoHoja::Contrasena || resultado.fin == kv::payroll::ResultadoHoja::ArchivoFaltante ||
        resultado.fin == kv::payroll::ResultadoHoja::Error)
        return;
    if (!ocupados.isEmpty()) {
        sPrinter& p = kv::printer();
        p.IniciaReporte();
        for (const QString& l : ocupados) {
            p.Imprime(l);
            p.SaltoLinea();
        }
        p.TerminaReporte();
    }
    // A cancelled book is taken back whole.
    QString texto = resultado.fin == kv::payroll::ResultadoHoja::Cancelada
                        ? QStringLiteral("Importación Cancelada.\nNo se importó ningún registro del libro.")
                        : QStringLiteral("Importación terminada.");
    // One line is added to the closing message for each amount column that was left out.
    for (const QString& c : resultado.importes)
        texto += QStringLiteral("\nLa columna %1 es un importe y esta ventana guarda unidades: sus valores no se importaron.").arg(c);
    kv::MsgBox(texto, resultado.fin == kv::payroll::ResultadoHoja::Cancelada ? kv::vbExclamation : kv::vbInformation,
               QStringLiteral("Kronvale"));
}

void UT_IMPORTANE::imprimirNoExistentes()
{
    // With nobody missing no report is started, so no page with just headings comes out.
    if (noExistentes.isEmpty()) return;
    sPrinter& p = kv::printer();
    p.IniciaReporte();
    p.AgregaEncabezado(QStringLiteral(" Empleado   Nombre"));
    p.Titulo(QStringLiteral("Empleados sin importar. No existen en el catálogo de empleados"));
    for (const QString& l : noExistentes) {
        p.Imprime(l);
        p.SaltoLinea();
    }
    p.SaltoLinea();
    p.Imprime(QStringLiteral("Total de registros: ") + QString::number(noExistentes.size()));
    p.TerminaReporte();
}

void UT_IMPORTANE::closeEvent(QCloseEvent* e)
{
    e->accept();
    mEngine::Terminar(this);
}
