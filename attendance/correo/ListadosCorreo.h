#pragma once
// Listings that the e-mail requests answer with but attendance/ cannot render itself: the
// entries-and-exits report lives in reports/ and the pre-payroll in payroll/. Those areas install
// their renderer at start-up; a request whose renderer is missing gets no reply.
#include <QDate>
#include <QString>
#include <functional>

namespace ListadosCorreo {

// Renders the listing of supervisor `supervisor`'s employees for [desde, hasta] into the PDF at
// `pdf`. Returns false with a Spanish reason in `error` when nothing was written.
using RenderizaListado = std::function<bool(long supervisor, const QDate& desde, const QDate& hasta, const QString& pdf,
                                        QString& error)>;

void instalarListadoAsistencia(RenderizaListado r);  // reports/: the entries-and-exits listing
void instalarListadoPrenomina(RenderizaListado r);   // payroll/: the pre-payroll listing
const RenderizaListado& listadoAsistencia();         // empty function when none is installed
const RenderizaListado& listadoPrenomina();

} // namespace ListadosCorreo
