#pragma once

namespace Zolt::UI::Tournament {

/// Registers the bracket scene ("Tournament"), the leave question's template, and the route from
/// the match scene back to the bracket.
void RegisterTournamentScene();

} // namespace Zolt::UI::Tournament
