# The key under which the render of a score is kept in the score cache (build/score_cache/<key>.ogg):
# the score's text, the rendering rules (cmake/render_score.cmake) and the soundfont. Used by the render
# (render_score.cmake) and by the pruning of renders no score needs any more (prune_scores.cmake).
function(deephaul_score_key score soundfont var)
  file(READ ${score} _score)
  file(READ ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/render_score.cmake _rules)
  file(SIZE ${soundfont} _sf_size)
  string(SHA256 _key "${_score}|${_rules}|${soundfont}|${_sf_size}")
  set(${var} ${_key} PARENT_SCOPE)
endfunction()
