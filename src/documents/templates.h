#pragma once

namespace tamlo {

class AppPaths;

// Puts each template the program ships into the template folder, unless a
// file of that name is there already: organisers edit their templates, and
// a template they deleted comes back at the next start. A template that
// cannot be written whole is not left cut short: the user is told, and the
// next start tries again.
void installTemplates(const AppPaths &paths);

} // namespace tamlo
