#pragma once

namespace tamlo {

class AppPaths;

// Puts each template the program ships into the template folder, unless a
// file of that name is there already: organisers edit their templates, and
// a template they deleted comes back at the next start.
void installTemplates(const AppPaths &paths);

} // namespace tamlo
